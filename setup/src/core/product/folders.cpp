#include "core/product/folders.h"

#include <windows.h>

#include "core/paths/path_join.h"
#include "core/product/product_info.h"
#include "core/win32/system_library.h"

namespace gloamrift {
namespace {

// A folder that the system reports through GetSystemDirectoryW or GetWindowsDirectoryW.
std::wstring reported_folder(UINT(WINAPI* query)(LPWSTR, UINT)) {
    std::wstring folder(MAX_PATH, L'\0');
    UINT length = query(folder.data(), static_cast<UINT>(folder.size()));
    if (length >= folder.size()) {
        folder.resize(length);
        length = query(folder.data(), static_cast<UINT>(folder.size()));
    }
    folder.resize(length < folder.size() ? length : 0);
    return folder;
}

}  // namespace

std::wstring temp_dir() {
    static const auto get_temp_path2 =
        module_function<DWORD WINAPI(DWORD, LPWSTR)>(GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W");
    const auto get_temp_path = get_temp_path2 ? get_temp_path2 : GetTempPathW;
    std::wstring buffer(MAX_PATH + 1, L'\0');
    const DWORD length = get_temp_path(static_cast<DWORD>(buffer.size()), buffer.data());
    buffer.resize(length <= buffer.size() ? length : 0);
    return buffer;
}

std::wstring system_folder() { return reported_folder(GetSystemDirectoryW); }

std::wstring windows_folder() { return reported_folder(GetWindowsDirectoryW); }

std::optional<std::wstring> environment_variable(const wchar_t* name) {
    std::wstring value(64, L'\0');
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::wstring();  // set, but empty
        }
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);  // too small: `length` includes the terminator
    }
}

std::wstring local_app_data() { return environment_variable(L"LOCALAPPDATA").value_or(temp_dir()); }

std::wstring default_install_dir() {
    return join_path(join_path(local_app_data(), product::kProgramsFolder), product::kNameW);
}

std::wstring saved_data_dir() { return join_path(local_app_data(), product::kGameIdentifierW); }

std::optional<std::wstring> module_path(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::nullopt;
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<std::wstring> running_executable_path() { return module_path(nullptr); }

}  // namespace gloamrift
