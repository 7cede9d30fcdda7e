// Removing the installation folder after the installer has ended.
#pragma once

#include <string>

namespace gloamrift {

// Hands `folder` to a hidden command interpreter that waits about three seconds, then
// removes it. Acts on the first call in the process only; returns at once.
void schedule_folder_removal(const std::wstring& folder);

}  // namespace gloamrift
