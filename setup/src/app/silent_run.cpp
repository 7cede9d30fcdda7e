#include "app/silent_run.h"

#include "core/product/exit_code.h"
#include "core/product/folders.h"
#include "core/product/setup_log.h"
#include "core/text/wide_text.h"
#include "engine/install_game.h"
#include "engine/install_record.h"
#include "engine/uninstall.h"

namespace gloamrift {
namespace {

std::wstring silent_install_folder(const ArgList& args) {
    if (const auto folder = arg_value(args, "/D=")) return to_wide(*folder);
    if (const auto folder = arg_value(args, "--dir=")) return to_wide(*folder);
    if (const auto existing = find_existing_install()) return existing->folder;
    return default_install_dir();
}

}  // namespace

int run_silent_install(const InstallerFile& installer, const ArgList& args) {
    const std::wstring folder = silent_install_folder(args);
    ShortcutChoice shortcuts{.desktop = !has_switch(args, "--no-desktop"), .startmenu = true};
    if (has_switch(args, "/UPDATE")) shortcuts = read_shortcut_choice();

    const Status status =
        install_game(installer, folder, shortcuts, Pacing::kUnpaced, monotonic_clock(), ignore_progress);
    if (!status.ok()) {
        log_line(status.message());
        return exit_code::kInstallFailed;
    }
    if (has_switch(args, "/R")) launch_game(folder);
    return exit_code::kSuccess;
}

int run_silent_uninstall(const ArgList& args) {
    const Result<std::wstring> folder =
        run_uninstall(has_switch(args, "--remove-data"), Pacing::kUnpaced, monotonic_clock(), ignore_progress);
    if (!folder.ok()) {
        log_line(folder.message());
        return exit_code::kUninstallFailed;
    }
    return exit_code::kSuccess;
}

}  // namespace gloamrift
