// The volume that holds a path, as the system reports it.
#pragma once

#include <optional>
#include <string>

namespace gloamrift {

// The mount point of the volume that holds `path` ("D:\", "\\server\share\", a mounted folder),
// with its trailing separator; `path` need not exist yet. Absent when the system cannot tell.
std::optional<std::wstring> volume_mount_point(const std::wstring& path);

}  // namespace gloamrift
