// Whether the volume of an install folder has room for what an install writes there, asked
// before anything is written, so that a full drive stops the install with a clear message
// instead of a write that fails half-way.
#pragma once

#include <string>

#include "core/product/status.h"
#include "engine/machine.h"

namespace gloamrift {

// Whether an install of the game and of the installer as its uninstaller into `folder` (a full
// path, which need not exist yet) fits on the folder's volume, counting the free space this
// user may take (quotas included) and what the install replaces; else the message that names
// the shortfall. Success too when the system cannot tell the free space: the writes then say
// what is wrong.
Status check_free_space(Machine& machine, const std::wstring& folder);

}  // namespace gloamrift
