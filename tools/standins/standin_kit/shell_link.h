// The shell's own shortcut object (CLSID_ShellLink), through which WScript.Shell writes .lnk
// files and lnkinfo reads them back.
#pragma once

#include <windows.h>
#include <shobjidl.h>

#include "core/win32/com_ptr.h"
#include "standin_status.h"

namespace gloamrift::standin {

struct ShellLink {
    com_ptr<IShellLinkW> link;
    com_ptr<IPersistFile> file;  // the same object, for Load and Save
};

// A new, empty shortcut object; the calling thread must be in a COM apartment. The failure
// names the call that failed and the system's error.
[[nodiscard]] Result<ShellLink> create_shell_link();

}  // namespace gloamrift::standin
