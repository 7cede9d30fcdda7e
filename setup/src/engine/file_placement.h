// Putting a new file in the place of an installed one through a staging file beside it, so
// that at every instant the installed name holds either the whole old file or the whole new
// one: the staging file is written and flushed first, then renamed over the old file in one
// step. A kill, a crash or a power loss at any point leaves at worst a stray staging file.
#pragma once

#include <windows.h>

#include <string>

#include "engine/clock.h"

namespace gloamrift {

// Renames `staging` to `target`, replacing a file of that name in the same step (it is never
// deleted first, so a failed move leaves it as it was), and returns once the rename is on the
// disk. A refusal caused by another program's brief hold on either file is tried again for a
// few seconds, sleeping on `clock` (move_retry.h). Returns ERROR_SUCCESS or the last error.
DWORD move_into_place(const std::wstring& staging, const std::wstring& target, Clock& clock);

// Copies `source` to `staging`, asks the system to write it to the disk, and moves it into
// place as `target` as above. Returns ERROR_SUCCESS or the error of the step that failed.
DWORD copy_into_place(const std::wstring& source, const std::wstring& staging, const std::wstring& target,
                      Clock& clock);

}  // namespace gloamrift
