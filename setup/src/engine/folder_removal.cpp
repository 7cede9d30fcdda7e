// The interpreter's command never carries a path through cmd.exe's parsing in a form it
// could change. cmd expands %NAME% anywhere on its command line, quotes or not, and !NAME!
// when delayed expansion is on, so a folder named "%TEMP%" would otherwise make it remove
// another folder. (Wine's cmd even expands %...% inside the value of a variable again, so
// passing the path through an environment variable is not safe there either.) Instead:
//
//   whole folder:     working folder = the parent;  rmdir /s /q "{name}"
//   uninstaller only: working folder = the folder;  del /f /q "Uninstall Gloamrift.exe"
//
// The working folder goes to CreateProcessW as it is, unparsed. The folder's own name is
// used only when it holds no '%'; "/v:off" keeps '!' literal whatever the registry says,
// and "/d" skips AutoRun commands, which could change the working folder that the
// relative names depend on.
//
// The whole folder is removed only when it holds nothing but what the installer placed
// there and is not a drive root: the installation folder is whatever the user typed, and
// their Documents or a drive root must never be erased. That is decided here, at
// scheduling time, while a silent uninstaller still runs from inside the folder.
#include "engine/folder_removal.h"

#include <windows.h>

#include <atomic>

#include "core/directory_listing.h"
#include "core/file_names.h"
#include "core/path_rules.h"
#include "core/process_runner.h"
#include "core/product_info.h"
#include "core/wide_text.h"

namespace gloamrift {
namespace {

std::atomic<bool> removal_scheduled{false};

constexpr std::string_view kWait = "ping 127.0.0.1 -n 4 >nul & ";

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

std::optional<std::wstring> full_path(const std::wstring& folder) {
    const DWORD length = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
    if (length == 0) return std::nullopt;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(folder.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return std::nullopt;
    full.resize(written);
    return full;
}

// A drive root, a share root or a mounted volume. When the system cannot tell, the folder
// counts as a root and is kept.
bool is_volume_root(const std::wstring& full) {
    std::wstring volume(full.size() + 2, L'\0');
    if (!GetVolumePathNameW(full.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) return true;
    volume.resize(wcslen(volume.c_str()));
    const std::wstring_view path = without_trailing_separators(std::wstring_view(full));
    return path.find_first_of(L"\\/") == std::wstring_view::npos ||
           same_file_name(without_trailing_separators(std::wstring_view(volume)), path);
}

struct RemovalCommand {
    std::wstring working_folder;
    std::string command;
};

RemovalCommand removal_command(const std::wstring& folder) {
    const std::optional<std::wstring> full = full_path(folder);
    if (full && !is_volume_root(*full) && holds_only_installer_files(*full)) {
        const std::wstring_view name = last_component(std::wstring_view(*full));
        if (name.find(L'%') == std::wstring_view::npos) {
            return {std::wstring(parent_folder(std::wstring_view(*full))),
                    std::string(kWait) + "rmdir /s /q \"" + to_utf8(name) + "\""};
        }
    }
    return {full.value_or(folder), std::string(kWait) + "del /f /q \"" + to_utf8(product::kUninstaller) + "\""};
}

}  // namespace

void schedule_folder_removal(const std::wstring& folder) {
    if (removal_scheduled.exchange(true)) return;
    const RemovalCommand removal = removal_command(folder);
    const std::vector<CommandArgument> arguments = {{"/d"}, {"/v:off"}, {"/c"}, {removal.command, true}};
    // Breaking away keeps the interpreter alive when the installer runs in a job that is
    // closed with it; a job that forbids breaking away refuses the first start.
    if (!start_detached("cmd.exe", arguments, removal.working_folder, CREATE_NO_WINDOW | CREATE_BREAKAWAY_FROM_JOB)
             .ok()) {
        (void)start_detached("cmd.exe", arguments, removal.working_folder, CREATE_NO_WINDOW);
    }
}

}  // namespace gloamrift
