#include "shell_link.h"

#include <shlobj.h>

#include "core/win32/os_error.h"

namespace gloamrift::standin {

Result<ShellLink> create_shell_link() {
    ShellLink shortcut;
    const HRESULT created = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                             reinterpret_cast<void**>(shortcut.link.put()));
    if (FAILED(created))
        return Result<ShellLink>::failure("CoCreateInstance(ShellLink): " + os_error_text(static_cast<DWORD>(created)));
    shortcut.file = shortcut.link.query<IPersistFile>();
    if (!shortcut.file)
        return Result<ShellLink>::failure("QueryInterface(IPersistFile): " +
                                          os_error_text(static_cast<DWORD>(E_NOINTERFACE)));
    return shortcut;
}

}  // namespace gloamrift::standin
