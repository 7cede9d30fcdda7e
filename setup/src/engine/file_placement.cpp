#include "engine/file_placement.h"

#include <cstring>
#include <vector>

#include "core/win32/os_error.h"
#include "engine/move_retry.h"

namespace gloamrift {

static_assert(move_retry::kAccessDenied == ERROR_ACCESS_DENIED);
static_assert(move_retry::kSharingViolation == ERROR_SHARING_VIOLATION);

namespace {

// Renames the file that `file` (opened with DELETE access) is to the full path `target`,
// replacing a file of that name. FILE_RENAME_INFO ends in the name, whose length it counts in
// bytes without the terminator; the allocation holds the structure, the name and the
// terminator. The system refuses the replace while the old file is open or read-only.
DWORD rename_by_handle(HANDLE file, const std::wstring& target) {
    const size_t name_bytes = target.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + name_bytes);  // FileName[1] holds the terminator
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name_bytes);
    std::memcpy(info->FileName, target.c_str(), name_bytes + sizeof(wchar_t));
    if (SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) {
        return ERROR_SUCCESS;
    }
    return GetLastError();
}

}  // namespace

Result<StagingFile> StagingFile::create(const std::wstring& path) {
    unique_hfile file(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return Result<StagingFile>::failure(last_os_error());
    return StagingFile(std::move(file));
}

StagingFile::~StagingFile() {
    if (!file_ || placed_) return;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    // Best effort: a staging file left behind is deleted by the next run.
    SetFileInformationByHandle(file_.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

Status StagingFile::write(std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            return Status::failure(last_os_error());
        }
        if (written == 0) return Status::failure(make_message<MessageId::kWriteAcceptedNothing>());
        bytes = bytes.subspan(written);
    }
    return Status::success();
}

DWORD StagingFile::place(const std::wstring& target, Clock& clock) {
    FlushFileBuffers(file_.get());  // best effort: a failed flush does not stop the install
    const DWORD result =
        move_retry::retry_passing_refusals([&]() -> uint32_t { return rename_by_handle(file_.get(), target); }, clock);
    if (result != ERROR_SUCCESS) return result;
    placed_ = true;
    // The new name, too, is made to outlast a power cut.
    FlushFileBuffers(file_.get());  // best effort
    return ERROR_SUCCESS;
}

}  // namespace gloamrift
