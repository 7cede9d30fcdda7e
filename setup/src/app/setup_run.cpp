#include "app/setup_run.h"

#include <memory>

#include "app/interactive_run.h"
#include "app/relocation.h"
#include "app/road.h"
#include "app/silent_run.h"
#include "core/arguments/exit_code.h"
#include "core/payload/installer_file.h"
#include "core/product/product_info.h"
#include "core/product/setup_log.h"
#include "engine/folder_removal.h"
#include "engine/windows_machine.h"

namespace gloamrift {

int run_setup(const CommandLine& command_line) {
    // First: whatever is put at the installer's path from now on is not what this run installs.
    const std::shared_ptr<const InstallerFile> installer = InstallerFile::open_running();
    TempFolderLog log;
    log.append(first_log_line(product::kVersion, command_line.args));
    WindowsMachine machine(*installer, monotonic_clock(), log);
    switch (choose_road(command_line)) {
        case Road::kSilentInstall: return run_silent_install(machine, command_line.args);
        case Road::kSilentUninstall: return run_silent_uninstall(machine, command_line.args);
        case Road::kHandOver:
            if (hand_over_to_temporary_copy(command_line.args)) return exit_code::kSuccess;
            break;  // the copy could not be started: the uninstall goes on in place
        case Road::kInteractive:
            // The relocated copy of an uninstall: its file goes once it has ended, whatever the user chose.
            if (command_line.from_temp) remove_relocated_copy_after_exit();
            break;
    }
    log.append("opening UI");
    return run_interactive(command_line, installer, log);
}

}  // namespace gloamrift
