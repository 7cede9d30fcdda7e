#include "engine/folder_creation.h"

#include <windows.h>

#include "core/win32/os_error.h"
#include "core/paths/path_rules.h"
#include "core/text/wide_text.h"
#include "engine/folder_creation_rule.h"

namespace gloamrift {
namespace {

PathContent content_at(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathContent::kNothing;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? PathContent::kFolder : PathContent::kOther;
}

// The system's code for why `folder` could not be made, ERROR_SUCCESS when it exists now.
DWORD create_with_parents(const std::wstring& folder, SECURITY_ATTRIBUTES* security) {
    if (folder.empty()) return ERROR_PATH_NOT_FOUND;
    if (CreateDirectoryW(folder.c_str(), security)) return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    switch (after_refused_creation(error == ERROR_PATH_NOT_FOUND, content_at(folder))) {
        case CreationNext::kDone: return ERROR_SUCCESS;
        case CreationNext::kFail: return error;
        case CreationNext::kMakeParentFirst: break;
    }
    const std::wstring_view parent = parent_folder(std::wstring_view(folder));
    // The drive or share itself is missing: nothing to create there.
    if (parent.empty() || parent.size() == path_root_length(parent)) return error;
    if (const DWORD parent_error = create_with_parents(std::wstring(parent), security)) return parent_error;
    if (CreateDirectoryW(folder.c_str(), security)) return ERROR_SUCCESS;
    const DWORD retry_error = GetLastError();
    return after_refused_creation(false, content_at(folder)) == CreationNext::kDone ? ERROR_SUCCESS : retry_error;
}

}  // namespace

Status create_folder_tree(const std::wstring& folder, PSECURITY_DESCRIPTOR descriptor) {
    SECURITY_ATTRIBUTES security{
        .nLength = sizeof security, .lpSecurityDescriptor = descriptor, .bInheritHandle = FALSE};
    if (const DWORD error = create_with_parents(folder, descriptor ? &security : nullptr)) {
        return Status::failure(make_message<MessageId::kCouldntCreate>(to_utf8(folder), os_error(error)));
    }
    return Status::success();
}

}  // namespace gloamrift
