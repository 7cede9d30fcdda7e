// Process entry: reads the command line, writes the first log line, and picks the road:
// silent install or uninstall, the hand-over of an interactive uninstall to its copy in
// the temporary folder, or the interactive window.
#include <windows.h>

#include "core/command_line.h"
#include "core/exit_code.h"
#include "core/product_info.h"
#include "core/relocation.h"
#include "core/setup_log.h"
#include "core/silent_run.h"
#include "shell/bootstrap.h"

namespace gloamrift {
namespace {

int run_setup() {
    const ArgList args = process_arguments();
    const bool silent = is_silent(args);
    log_line(first_log_line(product::kVersion, args));
    const bool uninstall = is_uninstall_mode();

    if (silent) return uninstall ? run_silent_uninstall(args) : run_silent_install(args);
    if (uninstall && !has_switch(args, "--from-temp") && hand_over_to_temporary_copy(args)) {
        return exit_code::kSuccess;
    }
    log_line("opening UI");
    return run_interactive();
}

}  // namespace
}  // namespace gloamrift

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return gloamrift::run_setup(); }
