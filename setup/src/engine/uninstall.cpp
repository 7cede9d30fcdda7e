#include "engine/uninstall.h"

#include "core/paths/path_join.h"
#include "core/paths/path_rules.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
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
std::optional<std::wstring_view> unrecorded_installation(Machine& machine, std::wstring_view executable) {
    if (!machine.same_file_name(last_component(executable), product::kUninstaller)) return std::nullopt;
    const std::wstring_view folder = parent_folder(executable);
    if (folder.empty() || same_path_components<wchar_t>(folder, machine.temp_folder())) return std::nullopt;
    return folder;
}

struct Located {
    std::wstring folder;
    std::string shortcut_list;
};

// The recorded folder, else the folder of the placed uninstaller when that is what runs. An
// empty or relative recorded folder counts as none: it would make the deletions relative to
// whatever the working folder is.
Result<Located> locate_installation(Machine& machine) {
    Located located;
    located.shortcut_list = machine.read_record_text(L"Shortcuts").value_or("");
    if (const auto recorded = machine.read_record_text(L"InstallLocation");
        recorded && is_absolute_folder(std::string_view(*recorded))) {
        located.folder = to_wide(*recorded);
        return located;
    }
    const std::optional<std::wstring> self = machine.running_program();
    if (!self) return Result<Located>::failure(make_message<MessageId::kInstallNotFound>());
    const std::optional<std::wstring_view> folder = unrecorded_installation(machine, *self);
    if (!folder) return Result<Located>::failure(make_message<MessageId::kInstallNotFound>());
    located.folder = std::wstring(*folder);
    return located;
}

// Our own files in the folder go with the game: the staging files of an install that did not
// finish, and the uninstaller that an earlier removal could not delete after its end. A game
// that stays (still running, held open) keeps the record and the uninstaller, so that the
// uninstall can be run again.
Status delete_game_files(Machine& machine, const std::wstring& folder) {
    for (const std::wstring_view leftover :
         {product::kStagingName, product::kUninstallerStagingName, product::kRetiredUninstaller}) {
        // One that stays keeps the folder, nothing worse.
        (void)machine.delete_file_patiently(join_path(folder, leftover));
    }
    if (Status deleted = machine.delete_file_patiently(join_path(folder, product::kGameExe)); !deleted.ok()) {
        return Status::failure(make_message<MessageId::kCouldntRemoveGame>(deleted.error()));
    }
    return Status::success();
}

}  // namespace

Result<std::wstring> run_uninstall(Machine& machine, bool erase_saved_data, Pacing pacing, const ProgressSink& sink) {
    const Result<Located> located = locate_installation(machine);
    if (!located.ok()) return Result<std::wstring>::failure(located.error());
    const std::wstring& folder = located.value().folder;

    const std::vector<PipelineStep> steps = uninstall_steps(
        {
            .stop_game = unfailing([&] { stop_game(machine, folder); }),
            .delete_shortcuts = unfailing([&] { delete_recorded_shortcuts(machine, located.value().shortcut_list); }),
            .delete_game = [&](const PipelineRun&) { return delete_game_files(machine, folder); },
            .erase_saved_data = unfailing([&] { machine.remove_folder_tree(machine.saved_data_folder()); }),
            .delete_record = unfailing([&] {
                machine.delete_record();
                // Only now: until the record has gone, its uninstaller must stay where it says.
                machine.remove_installation_folder(folder);
            }),
            .log_removal = unfailing([&] {
                machine.log().append("uninstalled from " + to_utf8(folder) +
                                     " (data removed: " + (erase_saved_data ? "true" : "false") + ")");
            }),
        },
        erase_saved_data);
    if (Status status = run_pipeline(steps, machine.clock(), pacing, sink); !status.ok()) {
        return Result<std::wstring>::failure(status.error());
    }
    return folder;
}

}  // namespace gloamrift
