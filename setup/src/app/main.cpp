// Process entry: the command line is read here, once, and the run's exit code is the
// process's.
#include <windows.h>

#include "app/setup_run.h"
#include "core/arguments/command_line.h"
#include "core/win32/system_library.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // LOAD BEARING: first, before any call can load a DLL. Should the system refuse, the run goes
    // on: the import table names KnownDLLs only, and every other system DLL is asked for from the
    // system folder by name (core/win32/system_library.h).
    static_cast<void>(gloamrift::restrict_dll_search_to_system_folder());
    return gloamrift::run_setup(gloamrift::parse_command_line(gloamrift::process_arguments()));
}
