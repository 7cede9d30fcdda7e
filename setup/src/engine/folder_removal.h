// Removing the installation folder after the installer has ended.
#pragma once

#include <string>

namespace gloamrift {

// Hands `folder` to a hidden command interpreter that waits about three seconds, then
// removes it. Acts on the first call in the process only; returns at once and reports
// nothing. A folder that holds anything the installer did not put there, or a drive root,
// is kept: only its uninstaller is removed. A folder that cannot be named to the
// interpreter safely (removal_command.h) is left as it is, or loses only its uninstaller.
void schedule_folder_removal(const std::wstring& folder);

}  // namespace gloamrift
