// The installer's own file, opened once as the run starts and held until it ends. Everything a
// run installs from itself (the game inside it, the uninstaller that is a copy of it) is read
// through this one handle: a file put at the installer's path meanwhile (a shared download
// folder, a removable drive) is never what gets installed, and while the handle is open nobody
// can write to the file it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/product/status.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {

class InstallerFile {
public:
    // Opens the file that the running executable was loaded from, for reading, sharing reading
    // and deletion but never writing. A file that cannot be opened fails each read with the
    // reason, so only a run that needs it fails.
    static std::shared_ptr<const InstallerFile> open_running();

    // Success when the file is open; otherwise why it is not.
    Status status() const { return error_ ? Status::failure(*error_) : Status::success(); }

    // The path the file was opened by; empty when the system could not tell it.
    const std::wstring& path() const { return path_; }

    Result<uint64_t> size() const;

    // Fills `buffer` from `offset` of the file; fails when the file ends before it is full.
    // Each read names its own offset, so reads on several threads never move one another.
    Status read_at(uint64_t offset, std::span<std::byte> buffer) const;

private:
    InstallerFile(std::wstring path, unique_hfile file, std::optional<Message> error)
        : path_(std::move(path)), file_(std::move(file)), error_(std::move(error)) {}

    std::wstring path_;
    unique_hfile file_;
    std::optional<Message> error_;  // why the file is not open
};

}  // namespace gloamrift
