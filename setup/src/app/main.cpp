// Process entry: the command line is read here, once, and the run's exit code is the
// process's.
#include <windows.h>

#include "app/setup_run.h"
#include "core/command_line.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return gloamrift::run_setup(gloamrift::parse_command_line(gloamrift::process_arguments()));
}
