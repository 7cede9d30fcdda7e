#include "shortcut_writer.h"

#include <windows.h>

#include "com_apartment.h"
#include "core/win32/com_ptr.h"
#include "core/paths/file_names.h"
#include "core/win32/os_error.h"
#include "core/text/wide_text.h"
#include "shell_link.h"

namespace gloamrift::standin {
namespace {

bool ends_with_lnk(std::wstring_view path) {
    return path.size() >= 4 && same_file_name(path.substr(path.size() - 4), L".lnk");
}

// CreateShortcut works on the full path of what it is given, relative to the current folder.
std::wstring full_path(const std::wstring& path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring result(size, L'\0');
    size = GetFullPathNameW(path.c_str(), size, result.data(), nullptr);
    result.resize(size);
    return result;
}

Status failed(const char* step, HRESULT result) {
    return Status::failure(std::string(step) + " failed: " + os_error_text(static_cast<DWORD>(result)));
}

}  // namespace

Status write_shortcut(const ShortcutScript& shortcut) {
    std::wstring shortcut_path = to_wide(shortcut.shortcut_path);
    if (!ends_with_lnk(shortcut_path))
        return Status::failure("CreateShortcut: the shortcut pathname must end with .lnk: " + shortcut.shortcut_path);
    shortcut_path = full_path(shortcut_path);

    const ComApartment apartment;
    if (FAILED(apartment.result())) return failed("CoInitializeEx", apartment.result());
    const Result<ShellLink> created = create_shell_link();
    if (!created.ok()) return Status::failure(created.message());
    const com_ptr<IShellLinkW>& link = created.value().link;
    const com_ptr<IPersistFile>& file = created.value().file;
    HRESULT result = S_OK;

    if (GetFileAttributesW(shortcut_path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (result = file->Load(shortcut_path.c_str(), STGM_READ); FAILED(result))
            return failed("Loading the existing shortcut", result);
    }
    if (result = link->SetPath(to_wide(shortcut.target_path).c_str()); FAILED(result)) return failed("SetPath", result);
    if (result = link->SetWorkingDirectory(to_wide(shortcut.working_directory).c_str()); FAILED(result))
        return failed("SetWorkingDirectory", result);
    if (result = link->SetIconLocation(to_wide(shortcut.icon_path).c_str(), shortcut.icon_index); FAILED(result))
        return failed("SetIconLocation", result);
    if (result = link->SetDescription(to_wide(shortcut.description).c_str()); FAILED(result))
        return failed("SetDescription", result);
    if (result = file->Save(shortcut_path.c_str(), TRUE); FAILED(result)) return failed("Save", result);
    return Status::success();
}

}  // namespace gloamrift::standin
