// Deleting what an uninstall removes. Read-only files go as well; links and junctions are
// removed as links, and what they point to is never entered or touched. Every failure is
// ignored: what cannot be deleted stays.
#pragma once

#include <string>

namespace gloamrift {

// Deletes the file, or the file link itself, at `path`.
void delete_file(const std::wstring& path);

// Deletes `folder` with all its files and subfolders. When `folder` is itself a link or a
// junction, only the link is removed.
void remove_folder_tree(const std::wstring& folder);

}  // namespace gloamrift
