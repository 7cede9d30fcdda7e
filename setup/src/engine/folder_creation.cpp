#include "engine/folder_creation.h"

#include <windows.h>

#include "core/os_error.h"
#include "core/path_rules.h"
#include "core/wide_text.h"

namespace gloamrift {
namespace {

// The system's code for why `folder` could not be made, ERROR_SUCCESS when it exists now.
DWORD create_with_parents(const std::wstring& folder) {
    if (folder.empty()) return ERROR_PATH_NOT_FOUND;
    if (CreateDirectoryW(folder.c_str(), nullptr)) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS
                                                                                                : ERROR_ALREADY_EXISTS;
    }
    if (error != ERROR_PATH_NOT_FOUND) return error;
    const std::wstring_view parent = parent_folder(std::wstring_view(folder));
    // The drive or share itself is missing: nothing to create there.
    if (parent.empty() || parent.size() == path_root_length(parent)) return error;
    if (const DWORD parent_error = create_with_parents(std::wstring(parent))) return parent_error;
    if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return ERROR_SUCCESS;
    return GetLastError();
}

}  // namespace

Status create_folder_tree(const std::wstring& folder) {
    if (const DWORD error = create_with_parents(folder)) {
        return Status::failure("Couldn't create " + to_utf8(folder) + ": " + os_error_text(error));
    }
    return Status::success();
}

}  // namespace gloamrift
