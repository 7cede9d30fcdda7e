// Deleting what an uninstall removes. Read-only files go as well; links and junctions are
// removed as links, and what they point to is never entered or touched. Every failure is
// ignored: what cannot be deleted stays.
#pragma once

#include <cstdint>
#include <string>

#include "engine/clock.h"

namespace gloamrift {

// Deletes the file, or the file link itself, at `path`.
void delete_file(const std::wstring& path);

// delete_file, tried again while the system refuses it for a moment (a scanner holding the
// file, a program still ending), as a move into place is (move_retry.h). Returns 0 when the
// file is gone, also when it was not there, else the system's code of the last refusal.
uint32_t delete_file_patiently(const std::wstring& path, Clock& clock);

// Removes `folder` when it is empty, or a folder link or junction as a link.
void remove_empty_folder(const std::wstring& folder);

// Deletes `folder` with all its files and subfolders. When `folder` is itself a link or a
// junction, only the link is removed.
void remove_folder_tree(const std::wstring& folder);

}  // namespace gloamrift
