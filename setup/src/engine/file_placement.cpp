#include "engine/file_placement.h"

#include "core/win32/unique_handle.h"
#include "engine/move_retry.h"

namespace gloamrift {

static_assert(move_retry::kAccessDenied == ERROR_ACCESS_DENIED);
static_assert(move_retry::kSharingViolation == ERROR_SHARING_VIOLATION);

namespace {

// Flushing needs write access. A scanner that already holds the file without write sharing
// makes the open fail; the flush is then skipped, as any failed flush is: the copy is whole
// without it, only less sure to outlast a power cut.
void flush_to_disk(const std::wstring& path) {
    const unique_hfile file(CreateFileW(path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) FlushFileBuffers(file.get());  // best effort
}

}  // namespace

DWORD move_into_place(const std::wstring& staging, const std::wstring& target, Clock& clock) {
    return move_retry::retry_passing_refusals(
        [&]() -> uint32_t {
            if (MoveFileExW(staging.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
                return ERROR_SUCCESS;
            }
            return GetLastError();
        },
        clock);
}

DWORD copy_into_place(const std::wstring& source, const std::wstring& staging, const std::wstring& target,
                      Clock& clock) {
    if (!CopyFileW(source.c_str(), staging.c_str(), FALSE)) return GetLastError();
    flush_to_disk(staging);
    return move_into_place(staging, target, clock);
}

}  // namespace gloamrift
