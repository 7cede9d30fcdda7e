// What the interpreter is given is built by removal_command.h, which says how cmd.exe reads
// it and how it waits for the installer's end.
#include "engine/folder_removal.h"

#include <windows.h>

#include <cstdint>
#include <optional>

#include "core/paths/file_names.h"
#include "core/paths/full_path.h"
#include "core/paths/path_join.h"
#include "core/paths/path_rules.h"
#include "core/paths/volume_path.h"
#include "core/process/process_runner.h"
#include "core/process/program_location.h"
#include "core/product/folders.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "core/win32/unique_handle.h"
#include "engine/file_removal.h"
#include "engine/move_retry.h"
#include "engine/removal_command.h"

namespace gloamrift {
namespace {

struct FileIdentity {
    DWORD volume = 0;
    uint64_t index = 0;
    bool operator==(const FileIdentity&) const = default;
};

// Which file `path` names, whatever way it is spelled (short names, letter case, links).
std::optional<FileIdentity> identity_of(const std::wstring& path) {
    const unique_hfile file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool is_running_program(const std::wstring& path) {
    const std::optional<std::wstring> self = running_executable_path();
    if (!self) return false;
    const std::optional<FileIdentity> running = identity_of(*self);
    return running && identity_of(path) == running;
}

// A drive root, a share root or a mounted volume: never removed, even empty. When the system
// cannot tell, the folder counts as a root.
bool is_volume_root(const std::wstring& folder) {
    const std::optional<std::wstring> full = full_path(folder);
    if (!full) return true;
    const std::optional<std::wstring> volume = volume_mount_point(*full);
    if (!volume) return true;
    const std::wstring_view path = without_trailing_separators(std::wstring_view(*full));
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

// Hands `file` to a hidden interpreter that deletes it once this process has ended. Reports
// nothing: when no safe command can be made or started, the file stays.
void remove_after_exit(const std::wstring& file) {
    const std::optional<std::wstring> ping = find_program(L"ping.exe");
    if (!ping) return;
    const std::optional<std::string> file_text = exact_utf8(file);
    const std::optional<std::string> ping_text = exact_utf8(*ping);
    const std::optional<std::string> system_text = exact_utf8(system_folder());
    if (!file_text || !ping_text || !system_text) return;
    const std::optional<RemovalCommand> removal =
        removal_command({.file = *file_text, .system_folder = *system_text, .ping = *ping_text});
    if (!removal) return;

    // The interpreter reads the pipe; only this process holds its write end, which the system
    // closes when the process ends, however it ends.
    unique_handle end_read;
    unique_handle end_write;
    if (!CreatePipe(end_read.put(), end_write.put(), nullptr, 0)) return;
    if (!SetHandleInformation(end_read.get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) return;
    // "/d" skips AutoRun commands, "/v:off" keeps '!' literal whatever the registry says.
    const std::vector<CommandArgument> arguments = {{"/d"}, {"/v:off"}, {"/s"}, {"/c"}, {removal->command, true}};
    const std::wstring working_folder = to_wide(removal->working_folder);
    // Breaking away keeps the interpreter alive when the installer runs in a job that is
    // closed with it; a job that forbids breaking away refuses the first start.
    if (!start_detached("cmd.exe", arguments, working_folder, CREATE_NO_WINDOW | CREATE_BREAKAWAY_FROM_JOB,
                        end_read.get())
             .ok() &&
        !start_detached("cmd.exe", arguments, working_folder, CREATE_NO_WINDOW, end_read.get()).ok()) {
        return;  // refused as well: the file stays, and there is no one to tell
    }
    // LOAD BEARING: kept open, never closed, so that the pipe ends exactly when this process does.
    static_cast<void>(end_write.release());
}

bool move_patiently(const std::wstring& from, const std::wstring& to, DWORD flags, Clock& clock) {
    return move_retry::retry_passing_refusals(
               [&]() -> uint32_t {
                   return MoveFileExW(from.c_str(), to.c_str(), flags) ? ERROR_SUCCESS : GetLastError();
               },
               clock) == ERROR_SUCCESS;
}

// A running program's file can be renamed, not deleted, and only within its volume. Out of
// the folder, it leaves the folder free to go now: to the temporary folder, else (on another
// volume) beside the folder, never over a file of the user's; else it takes a name of its own
// within the folder, which then stays, empty, so that its removal can never meet a later
// install's folder. When none of these can be done the file stays as it is: deleted by its
// name after the end, it could be a later install's uninstaller.
void retire_running_uninstaller(const std::wstring& folder, const std::wstring& uninstaller, Clock& clock) {
    const std::wstring relocated = join_path(temp_dir(), product::kRelocatedUninstaller);
    if (move_patiently(uninstaller, relocated, MOVEFILE_REPLACE_EXISTING, clock)) return remove_after_exit(relocated);
    if (const std::wstring_view parent = parent_folder(std::wstring_view(folder)); !parent.empty()) {
        const std::wstring beside = join_path(parent, product::kRetiredUninstaller);
        if (move_patiently(uninstaller, beside, 0, clock)) return remove_after_exit(beside);
    }
    const std::wstring retired = join_path(folder, product::kRetiredUninstaller);
    if (move_patiently(uninstaller, retired, MOVEFILE_REPLACE_EXISTING, clock)) remove_after_exit(retired);
}

}  // namespace

void remove_installation_folder(const std::wstring& folder, Clock& clock) {
    const std::wstring uninstaller = join_path(folder, product::kUninstaller);
    if (is_running_program(uninstaller)) {
        retire_running_uninstaller(folder, uninstaller, clock);
    } else {
        // Patiently: the first process of an interactive uninstall may still be ending.
        (void)delete_file_patiently(uninstaller, clock);  // one that stays keeps the folder, nothing worse
    }
    // A process cannot remove its own working folder, which a script may have made the
    // installation folder; nothing after the uninstall is relative to it.
    const std::wstring system = system_folder();
    if (!system.empty()) SetCurrentDirectoryW(system.c_str());  // unchecked: the removal below then fails, harmlessly
    if (!is_volume_root(folder)) remove_empty_folder(folder);
}

void remove_relocated_copy_after_exit() {
    const std::wstring relocated = join_path(temp_dir(), product::kRelocatedUninstaller);
    if (is_running_program(relocated)) remove_after_exit(relocated);
}

}  // namespace gloamrift
