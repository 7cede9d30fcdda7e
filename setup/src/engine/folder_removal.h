// Removing the installation folder at the end of an uninstall, and the files that can only go
// once the installer has ended: a running program's file cannot be deleted.
#pragma once

#include <string>

#include "engine/clock.h"

namespace gloamrift {

// For after the game and the record have gone: deletes the uninstaller, then removes the
// folder if it is empty; the user's own files and folders keep it. When the uninstaller is
// the running program, it is moved out of the folder instead, to "Gloamrift-Uninstall.exe" in
// the temporary folder (on another volume, to "Uninstall Gloamrift.exe.old" beside the folder,
// else within it), and deleted once this process has ended. Nothing is ever deleted by a name
// that a later install could have placed. Reports nothing.
void remove_installation_folder(const std::wstring& folder, Clock& clock);

// The relocated copy of an interactive uninstall ("Gloamrift-Uninstall.exe" in the temporary
// folder) has its own file deleted once it has ended. Does nothing when the running program
// is any other file.
void remove_relocated_copy_after_exit();

}  // namespace gloamrift
