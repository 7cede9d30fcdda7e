#include "engine/uninstall.h"

#include "core/paths/file_names.h"
#include "core/product/folders.h"
#include "core/paths/path_join.h"
#include "core/paths/path_rules.h"
#include "core/product/product_info.h"
#include "core/product/setup_log.h"
#include "core/text/wide_text.h"
#include "core/win32/os_error.h"
#include "engine/file_removal.h"
#include "engine/folder_removal.h"
#include "engine/install_record.h"
#include "engine/pipeline_steps.h"
#include "engine/shortcuts.h"
#include "engine/stop_game.h"

namespace gloamrift {
namespace {

// With no folder recorded, the folder of the running file is the installation only when that
// file is the uninstaller an install placed there. The installer run from Downloads with
// "--uninstall" is not: that folder holds the user's files, and a "Gloamrift.exe" there is
// not one the installer placed. Nor is the relocated copy of an interactive uninstall: its
// folder is the temporary folder, in which nothing may be deleted or handed to the removal.
std::optional<std::wstring_view> unrecorded_installation(std::wstring_view executable) {
    if (!same_file_name(last_component(executable), product::kUninstaller)) return std::nullopt;
    const std::wstring_view folder = parent_folder(executable);
    if (folder.empty() || same_path_components<wchar_t>(folder, temp_dir())) return std::nullopt;
    return folder;
}

struct Located {
    std::wstring folder;
    std::string shortcut_list;
};

// The recorded folder, else the folder of the placed uninstaller when that is what runs. An
// empty or relative recorded folder counts as none: it would make the deletions relative to
// whatever the working folder is.
Result<Located> locate_installation(const RegistryKey& key) {
    Located located;
    located.shortcut_list = read_text_value(key, L"Shortcuts").value_or("");
    if (const auto recorded = read_text_value(key, L"InstallLocation");
        recorded && is_absolute_folder(std::string_view(*recorded))) {
        located.folder = to_wide(*recorded);
        return located;
    }
    const std::optional<std::wstring> self = running_executable_path();
    if (!self) return Result<Located>::failure(make_message<MessageId::kInstallNotFound>());
    const std::optional<std::wstring_view> folder = unrecorded_installation(*self);
    if (!folder) return Result<Located>::failure(make_message<MessageId::kInstallNotFound>());
    located.folder = std::wstring(*folder);
    return located;
}

// Our own files in the folder go with the game: the staging files of an install that did not
// finish, and the uninstaller that an earlier removal could not delete after its end. A game
// that stays (still running, held open) keeps the record and the uninstaller, so that the
// uninstall can be run again.
Status delete_game_files(const std::wstring& folder, Clock& clock) {
    for (const std::wstring_view leftover :
         {product::kStagingName, product::kUninstallerStagingName, product::kRetiredUninstaller}) {
        // One that stays keeps the folder, nothing worse.
        (void)delete_file_patiently(join_path(folder, leftover), clock);
    }
    if (const uint32_t error = delete_file_patiently(join_path(folder, product::kGameExe), clock)) {
        return Status::failure(make_message<MessageId::kCouldntRemoveGame>(os_error(error)));
    }
    return Status::success();
}

}  // namespace

Result<std::wstring> run_uninstall(bool erase_saved_data, Pacing pacing, Clock& clock, const ProgressSink& sink) {
    // Held open for the whole run, also while the record is deleted below.
    const RegistryKey key = open_install_record();
    const Result<Located> located = locate_installation(key);
    if (!located.ok()) return Result<std::wstring>::failure(located.error());
    const std::wstring& folder = located.value().folder;

    const std::vector<PipelineStep> steps = uninstall_steps(
        {
            .stop_game = unfailing([&] { stop_game(folder, clock); }),
            .delete_shortcuts = unfailing([&] { delete_recorded_shortcuts(located.value().shortcut_list); }),
            .delete_game = [&](const PipelineRun&) { return delete_game_files(folder, clock); },
            .erase_saved_data = unfailing([] { remove_folder_tree(saved_data_dir()); }),
            .delete_record = unfailing([&] {
                delete_install_record();
                // Only now: until the record has gone, its uninstaller must stay where it says.
                remove_installation_folder(folder, clock);
            }),
            .log_removal = unfailing([&] {
                log_line("uninstalled from " + to_utf8(folder) +
                         " (data removed: " + (erase_saved_data ? "true" : "false") + ")");
            }),
        },
        erase_saved_data);
    if (Status status = run_pipeline(steps, clock, pacing, sink); !status.ok()) {
        return Result<std::wstring>::failure(status.error());
    }
    return folder;
}

}  // namespace gloamrift
