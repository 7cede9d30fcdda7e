#include "core/payload/installer_file.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "core/product/folders.h"
#include "core/win32/os_error.h"

namespace gloamrift {

std::shared_ptr<const InstallerFile> InstallerFile::open_running() {
    const std::optional<std::wstring> path = running_executable_path();
    if (!path) return std::shared_ptr<const InstallerFile>(new InstallerFile({}, {}, last_os_error()));
    // Sharing deletion, as the system's loader does: the file may be renamed or deleted by
    // name, which changes nothing of what this handle reads.
    unique_hfile file(CreateFileW(path->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    std::optional<Message> error;
    if (!file) error = last_os_error();
    return std::shared_ptr<const InstallerFile>(new InstallerFile(*path, std::move(file), std::move(error)));
}

Result<uint64_t> InstallerFile::size() const {
    if (!file_) return Result<uint64_t>::failure(*error_);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.get(), &size)) return Result<uint64_t>::failure(last_os_error());
    return static_cast<uint64_t>(size.QuadPart);
}

Status InstallerFile::read_at(uint64_t offset, std::span<std::byte> buffer) const {
    if (!file_) return Status::failure(*error_);
    while (!buffer.empty()) {
        // On a handle opened for synchronous use, the offset in OVERLAPPED is where this read
        // starts, and the call returns when it is done.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD read = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(buffer.size(), MAXDWORD));
        if (!ReadFile(file_.get(), buffer.data(), wanted, &read, &at)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                return Status::failure(make_message<MessageId::kInstallerCutShort>());
            return Status::failure(last_os_error());
        }
        if (read == 0) return Status::failure(make_message<MessageId::kInstallerCutShort>());
        buffer = buffer.subspan(read);
        offset += read;
    }
    return Status::success();
}

}  // namespace gloamrift
