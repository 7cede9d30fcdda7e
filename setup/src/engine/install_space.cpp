#include "engine/install_space.h"

#include <optional>

#include "core/paths/path_join.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/install_space_rule.h"

namespace gloamrift {

Status check_free_space(Machine& machine, const std::wstring& folder) {
    const std::optional<VolumeSpace> space = machine.free_space(folder);
    if (!space) return Status::success();

    const InstallSource& installer = machine.installer();
    const std::wstring uninstaller = join_path(folder, product::kUninstaller);
    InstallFootprint footprint{
        .game = installer.game_size(),
        .replaced_game = machine.file_size(join_path(folder, product::kGameExe)),
        .leftovers = machine.file_size(join_path(folder, product::kStagingName)) +
                     machine.file_size(join_path(folder, product::kUninstallerStagingName)),
    };
    // Run from the uninstaller itself, an install copies nothing over it.
    if (!same_path_components<wchar_t>(installer.path(), uninstaller)) {
        const Result<uint64_t> size = installer.size();
        footprint.uninstaller = size.ok() ? size.value() : 0;
    }
    const std::optional<SpaceShortfall> shortfall = find_space_shortfall(footprint, space->free_bytes);
    if (!shortfall) return Status::success();
    return Status::failure(shortfall_message(to_utf8(folder), drive_name(to_utf8(space->volume)), *shortfall));
}

}  // namespace gloamrift
