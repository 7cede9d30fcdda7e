// Making the installation folder, wherever the user pointed.
#pragma once

#include <windows.h>

#include <string>

#include "core/product/status.h"

namespace gloamrift {

// Creates `folder` together with every missing parent; a folder that already exists is
// fine. A root is never created: a missing drive or share fails. The failure is the user's
// message "Couldn't create {folder}: {error}", with the folder as received and the system's
// text for the error that stopped the creation. Each folder made gets `descriptor` when one is
// given (a drive that keeps no permissions ignores it), else inherits from its parent.
Status create_folder_tree(const std::wstring& folder, PSECURITY_DESCRIPTOR descriptor = nullptr);

}  // namespace gloamrift
