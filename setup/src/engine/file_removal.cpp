#include "engine/file_removal.h"

#include <windows.h>

#include "core/paths/directory_listing.h"
#include "core/paths/path_join.h"
#include "core/win32/unique_handle.h"
#include "engine/move_retry.h"

namespace gloamrift {
namespace {

// The extended disposition of Windows 10 1809, which mingw-w64's headers declare only for
// newer _WIN32_WINNT values than the installer targets.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
struct FileDispositionInfoEx {
    DWORD flags;
};
constexpr DWORD kDispositionDelete = 0x1;
constexpr DWORD kDispositionPosixSemantics = 0x2;
constexpr DWORD kDispositionIgnoreReadOnly = 0x10;

// Marks the file deleted with POSIX semantics, which ignore its read-only attribute and
// take its name away at once.
bool delete_ignoring_read_only(const std::wstring& path) {
    const unique_hfile file(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return false;
    FileDispositionInfoEx disposition{kDispositionDelete | kDispositionPosixSemantics | kDispositionIgnoreReadOnly};
    return SetFileInformationByHandle(file.get(), kFileDispositionInfoEx, &disposition, sizeof disposition);
}

// Clears the read-only attribute and tries `remove` again, for systems without the
// extended disposition (Windows before 10 1809, Wine). The attribute comes back when the
// removal still fails, so a file in use is left as it was.
template <typename Remove>
void remove_without_read_only(const std::wstring& path, Remove remove) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return;
    if (!SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) return;
    // Should the restore fail too, the file is only left writable: nothing worse.
    if (!remove(path.c_str())) SetFileAttributesW(path.c_str(), attributes);
}

void remove_tree(const std::wstring& folder, DWORD attributes) {
    // A link or junction is never entered: its target is not ours to delete.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // What could be listed is deleted, even when the listing stopped early.
        for (const DirectoryEntry& entry : list_directory(folder).entries) {
            const std::wstring path = join_path(folder, entry.name);
            if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                remove_tree(path, entry.attributes);
            } else {
                delete_file(path);
            }
        }
    }
    remove_empty_folder(folder);
}

// 0 when `path` is gone (deleted now, or not there), else the system's code of the refusal.
uint32_t try_delete_file(const std::wstring& path) {
    if (DeleteFileW(path.c_str())) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return ERROR_SUCCESS;
    if (error != ERROR_ACCESS_DENIED) return error;
    if (delete_ignoring_read_only(path)) return ERROR_SUCCESS;
    remove_without_read_only(path, DeleteFileW);
    return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES ? ERROR_SUCCESS : error;
}

}  // namespace

void delete_file(const std::wstring& path) { (void)try_delete_file(path); }

uint32_t delete_file_patiently(const std::wstring& path, Clock& clock) {
    return move_retry::retry_passing_refusals([&] { return try_delete_file(path); }, clock);
}

void remove_empty_folder(const std::wstring& folder) {
    if (RemoveDirectoryW(folder.c_str()) || GetLastError() != ERROR_ACCESS_DENIED) return;
    remove_without_read_only(folder, RemoveDirectoryW);
}

void remove_folder_tree(const std::wstring& folder) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    remove_tree(folder, attributes);
}

}  // namespace gloamrift
