// The system's folder picker, the one dialog of the installer that is not a page.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace gloamrift {

// The system folder picker, modal to `owner`, titled in the pages' language (the rest of the
// dialog is Windows' own) and opened at `start_folder` (empty: the dialog's own default); the
// chosen folder, absent when cancelled or when the dialog cannot be shown.
std::optional<std::wstring> show_folder_picker(HWND owner, const std::wstring& title, const std::wstring& start_folder);

}  // namespace gloamrift
