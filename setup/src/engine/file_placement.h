// Putting a new file in the place of an installed one through a staging file beside it, so
// that at every instant the installed name holds either the whole old file or the whole new
// one: the staging file is written and flushed first, then renamed over the old file in one
// step. A kill, a crash or a power loss at any point leaves at worst a stray staging file.
//
// The staging file is held open from its creation to its rename, sharing nothing, and the
// rename goes through that same handle: nobody else can write, replace or rename it between
// the bytes written (and checked) and the file placed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>

#include "core/product/status.h"
#include "core/win32/unique_handle.h"
#include "engine/clock.h"

namespace gloamrift {

class StagingFile {
public:
    // Creates `path`, or empties a file of that name. Fails with the system's text.
    static Result<StagingFile> create(const std::wstring& path);

    StagingFile(StagingFile&&) noexcept = default;
    StagingFile& operator=(StagingFile&&) = delete;
    // A staging file that was not placed is deleted: a failed write leaves no partial file.
    ~StagingFile();

    // Writes all of `bytes` after what was written before, repeating the write for the part
    // not yet accepted. Fails with the system's text.
    Status write(std::span<const std::byte> bytes);

    // Asks the system to write the file to the disk, then renames it through its handle to
    // `target`, replacing a file of that name in the same step (it is never deleted first, so
    // a failed rename leaves it as it was). A refusal caused by another program's brief hold
    // on the old file is tried again for a few seconds, sleeping on `clock` (move_retry.h).
    // Returns ERROR_SUCCESS or the last error.
    DWORD place(const std::wstring& target, Clock& clock);

private:
    explicit StagingFile(unique_hfile file) : file_(std::move(file)) {}

    unique_hfile file_;
    bool placed_ = false;
};

}  // namespace gloamrift
