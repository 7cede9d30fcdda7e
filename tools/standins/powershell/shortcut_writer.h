// The WScript.Shell shortcut script carried out with IShellLinkW and IPersistFile.
#pragma once

#include "standin_status.h"
#include "script_parser.h"

namespace gloamrift::standin {

// Opens the shortcut file as CreateShortcut does (reading it when it exists, so properties
// the script leaves alone keep their value), sets target, working folder, icon and
// description, and saves it. The path must end in ".lnk".
Status write_shortcut(const ShortcutScript& shortcut);

}  // namespace gloamrift::standin
