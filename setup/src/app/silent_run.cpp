#include "app/silent_run.h"

#include "core/arguments/exit_code.h"
#include "core/text/wide_text.h"
#include "engine/install_game.h"
#include "engine/install_record.h"
#include "engine/uninstall.h"

namespace gloamrift {
namespace {

std::wstring silent_install_folder(Machine& machine, const ArgList& args) {
    if (const auto folder = arg_value(args, "/D=")) return to_wide(*folder);
    if (const auto folder = arg_value(args, "--dir=")) return to_wide(*folder);
    if (const auto existing = find_existing_install(machine)) return existing->folder;
    return machine.default_install_folder();
}

}  // namespace

int run_silent_install(Machine& machine, const ArgList& args) {
    const std::wstring folder = silent_install_folder(machine, args);
    ShortcutChoice shortcuts{.desktop = !has_switch(args, "--no-desktop"), .startmenu = true};
    if (has_switch(args, "/UPDATE")) shortcuts = read_shortcut_choice(machine);

    const Status status = install_game(machine, folder, shortcuts, Pacing::kUnpaced, ignore_progress);
    if (!status.ok()) {
        machine.log().append(status.message());
        return exit_code::kInstallFailed;
    }
    if (has_switch(args, "/R")) machine.launch_game(folder);
    return exit_code::kSuccess;
}

int run_silent_uninstall(Machine& machine, const ArgList& args) {
    const Result<std::wstring> folder =
        run_uninstall(machine, has_switch(args, "--remove-data"), Pacing::kUnpaced, ignore_progress);
    if (!folder.ok()) {
        machine.log().append(folder.message());
        return exit_code::kUninstallFailed;
    }
    return exit_code::kSuccess;
}

}  // namespace gloamrift
