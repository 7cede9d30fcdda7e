#include "engine/install_space.h"

#include <windows.h>

#include <optional>

#include "core/paths/path_join.h"
#include "core/paths/volume_path.h"
#include "core/product/payload.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/install_space_rule.h"

namespace gloamrift {
namespace {

// The size of the file at `path`; 0 when there is none.
uint64_t file_size(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

}  // namespace

Status check_free_space(const InstallerFile& installer, const std::wstring& folder) {
    const std::optional<std::wstring> volume = volume_mount_point(folder);
    if (!volume) return Status::success();
    ULARGE_INTEGER free_to_caller{};
    if (!GetDiskFreeSpaceExW(volume->c_str(), &free_to_caller, nullptr, nullptr)) return Status::success();

    const std::wstring uninstaller = join_path(folder, product::kUninstaller);
    InstallFootprint footprint{
        .game = payload_size(),
        .replaced_game = file_size(join_path(folder, product::kGameExe)),
        .leftovers = file_size(join_path(folder, product::kStagingName)) +
                     file_size(join_path(folder, product::kUninstallerStagingName)),
    };
    // Run from the uninstaller itself, an install copies nothing over it.
    if (!same_path_components<wchar_t>(installer.path(), uninstaller)) {
        const Result<uint64_t> size = installer.size();
        footprint.uninstaller = size.ok() ? size.value() : 0;
    }
    const std::optional<SpaceShortfall> shortfall = find_space_shortfall(footprint, free_to_caller.QuadPart);
    if (!shortfall) return Status::success();
    return Status::failure(shortfall_message(to_utf8(folder), drive_name(to_utf8(*volume)), *shortfall));
}

}  // namespace gloamrift
