// What the interpreter is given is built by removal_command.h, which says how cmd.exe reads
// it. Here the folder is resolved and judged while a silent uninstaller still runs from
// inside it: the whole folder goes only when it holds nothing but what the installer placed
// there and is not a volume root. The installation folder is whatever the user typed, and
// their Documents or a drive root must never be erased.
#include "engine/folder_removal.h"

#include <windows.h>

#include <atomic>

#include "core/paths/directory_listing.h"
#include "core/paths/file_names.h"
#include "core/product/folders.h"
#include "core/paths/full_path.h"
#include "core/paths/path_rules.h"
#include "core/paths/volume_path.h"
#include "core/process/process_runner.h"
#include "core/product/product_info.h"
#include "core/process/program_location.h"
#include "core/text/wide_text.h"
#include "engine/removal_command.h"

namespace gloamrift {
namespace {

std::atomic<bool> removal_scheduled{false};

// The uninstaller, a staging file left by a failed install, a game that could not be
// deleted; nothing else, and no folders. A folder that cannot be listed to its end counts
// as holding more.
bool holds_only_installer_files(const std::wstring& folder) {
    const DirectoryListing listing = list_directory(folder);
    if (!listing.complete) return false;
    for (const DirectoryEntry& entry : listing.entries) {
        const bool ours =
            !(entry.attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            (same_file_name(entry.name, product::kUninstaller) || same_file_name(entry.name, product::kStagingName) ||
             same_file_name(entry.name, product::kGameExe));
        if (!ours) return false;
    }
    return true;
}

// A drive root, a share root or a mounted volume. When the system cannot tell, the folder
// counts as a root and is kept.
bool is_volume_root(const std::wstring& full) {
    const std::optional<std::wstring> volume = volume_mount_point(full);
    if (!volume) return true;
    const std::wstring_view path = without_trailing_separators(std::wstring_view(full));
    return path.find_first_of(L"\\/") == std::wstring_view::npos ||
           same_file_name(without_trailing_separators(std::wstring_view(*volume)), path);
}

// The path as UTF-8 when it converts back to the same path; an unpaired surrogate would
// come back as U+FFFD, which names another file.
std::optional<std::string> exact_utf8(const std::wstring& path) {
    std::string text = to_utf8(path);
    if (to_wide(text) != path) return std::nullopt;
    return text;
}

std::optional<RemovalCommand> planned_removal(const std::wstring& folder) {
    const std::optional<std::wstring> full = full_path(folder);
    const std::optional<std::wstring> ping = find_program(L"ping.exe");
    if (!full || !ping) return std::nullopt;
    const std::optional<std::string> full_text = exact_utf8(*full);
    const std::optional<std::string> ping_text = exact_utf8(*ping);
    const std::optional<std::string> system_text = exact_utf8(system_folder());
    if (!full_text || !ping_text || !system_text) return std::nullopt;
    const bool whole = !is_volume_root(*full) && holds_only_installer_files(*full);
    return removal_command({.folder = *full_text,
                            .scope = whole ? RemovalScope::kWholeFolder : RemovalScope::kUninstallerOnly,
                            .system_folder = *system_text,
                            .ping = *ping_text,
                            .uninstaller = to_utf8(product::kUninstaller)});
}

}  // namespace

void schedule_folder_removal(const std::wstring& folder) {
    if (removal_scheduled.exchange(true)) return;
    const std::optional<RemovalCommand> removal = planned_removal(folder);
    if (!removal) return;  // no safe command for this folder: it stays, and at exit there is no one to tell
    // "/d" skips AutoRun commands, "/v:off" keeps '!' literal whatever the registry says.
    const std::vector<CommandArgument> arguments = {{"/d"}, {"/v:off"}, {"/s"}, {"/c"}, {removal->command, true}};
    const std::wstring working_folder = to_wide(removal->working_folder);
    // Breaking away keeps the interpreter alive when the installer runs in a job that is
    // closed with it; a job that forbids breaking away refuses the first start.
    if (!start_detached("cmd.exe", arguments, working_folder, CREATE_NO_WINDOW | CREATE_BREAKAWAY_FROM_JOB).ok()) {
        // Refused as well: the folder stays, and again there is no one to tell.
        (void)start_detached("cmd.exe", arguments, working_folder, CREATE_NO_WINDOW);
    }
}

}  // namespace gloamrift
