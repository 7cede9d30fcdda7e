#include "shell/folder_picker.h"

#include <shobjidl.h>

#include "core/win32/com_ptr.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {

std::optional<std::wstring> show_folder_picker(HWND owner, const std::wstring& title,
                                               const std::wstring& start_folder) {
    com_ptr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(dialog.put()))) ||
        !dialog) {
        return std::nullopt;
    }
    // Set-up calls go unchecked: they only shape the dialog, and what it returns lands in the
    // field, where Next checks it as it checks a typed folder.
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(title.c_str());
    if (!start_folder.empty()) {
        com_ptr<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(start_folder.c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(folder.put()))) &&
            folder) {
            dialog->SetFolder(folder.get());
        }
    }
    if (FAILED(dialog->Show(owner))) return std::nullopt;  // cancelled, or could not be shown
    com_ptr<IShellItem> chosen;
    if (FAILED(dialog->GetResult(chosen.put())) || !chosen) return std::nullopt;
    unique_cotaskmem_string path;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, path.put())) || !path) return std::nullopt;
    return std::wstring(path.get());
}

}  // namespace gloamrift
