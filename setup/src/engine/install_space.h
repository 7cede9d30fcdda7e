// Whether the volume of an install folder has room for what an install writes there, asked
// before anything is written, so that a full drive stops the install with a clear message
// instead of a write that fails half-way.
#pragma once

#include <optional>
#include <string>

#include "core/product/installer_file.h"
#include "engine/install_space_rule.h"

namespace gloamrift {

struct SpaceProblem {
    std::string drive;  // as people name it: "D:"
    SpaceShortfall shortfall;
};

// What an install of the game and of `installer` as its uninstaller into `folder` (a full path,
// which need not exist yet) lacks on the folder's volume, counting the free space this user
// may take (quotas included) and what the install replaces. Absent when the room is there, and
// when the system cannot tell the free space: the writes then say what is wrong.
std::optional<SpaceProblem> find_space_problem(const InstallerFile& installer, const std::wstring& folder);

}  // namespace gloamrift
