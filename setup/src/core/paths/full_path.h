// A path as the system resolves it, apart from the working folder it was given against.
#pragma once

#include <optional>
#include <string>

namespace gloamrift {

// The absolute form of `path` by GetFullPathNameW: resolved against the working folder (or
// the drive's), "." and ".." folded, '/' made '\', trailing dots and spaces of the last name
// dropped, as every file call would read it. Absent when the system cannot resolve it (the
// empty path, for one).
std::optional<std::wstring> full_path(const std::wstring& path);

}  // namespace gloamrift
