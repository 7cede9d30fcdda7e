#include "shortcut_writer.h"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "win_owners.h"
#include "win_text.h"

namespace standin {
namespace {

bool ends_with_lnk(const std::wstring& path) {
    return path.size() >= 4 &&
           ::CompareStringOrdinal(path.c_str() + path.size() - 4, 4, L".lnk", 4, TRUE) == CSTR_EQUAL;
}

// CreateShortcut works on the full path of what it is given, relative to the current folder.
std::wstring full_path(const std::wstring& path) {
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring result(size, L'\0');
    size = ::GetFullPathNameW(path.c_str(), size, result.data(), nullptr);
    result.resize(size);
    return result;
}

Status failed(const char* step, HRESULT result) { return {std::string(step) + " failed: " + hresult_text(result)}; }

}  // namespace

Status write_shortcut(const ShortcutScript& shortcut) {
    std::wstring shortcut_path = to_wide(shortcut.shortcut_path);
    if (!ends_with_lnk(shortcut_path))
        return {"CreateShortcut: the shortcut pathname must end with .lnk: " + shortcut.shortcut_path};
    shortcut_path = full_path(shortcut_path);

    ComApartment apartment;
    if (FAILED(apartment.result())) return failed("CoInitializeEx", apartment.result());
    ComPtr<IShellLinkW> link;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out());
    if (FAILED(result)) return failed("CoCreateInstance(ShellLink)", result);
    ComPtr<IPersistFile> file;
    if (result = link->QueryInterface(IID_IPersistFile, file.out()); FAILED(result))
        return failed("QueryInterface(IPersistFile)", result);

    if (::GetFileAttributesW(shortcut_path.c_str()) != INVALID_FILE_ATTRIBUTES) {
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
    return {};
}

}  // namespace standin
