#include "core/paths/volume_path.h"

#include <windows.h>

#include <vector>

namespace gloamrift {

std::optional<std::wstring> volume_mount_point(const std::wstring& path) {
    // The mount point is a prefix of the full path: a buffer one longer than the path holds it.
    std::vector<wchar_t> volume(path.size() + 2);
    if (!GetVolumePathNameW(path.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) return std::nullopt;
    return std::wstring(volume.data());
}

}  // namespace gloamrift
