#include "core/process/program_location.h"

#include <windows.h>

#include "core/product/folders.h"
#include "core/paths/path_join.h"
#include "core/process/program_search.h"

namespace gloamrift {

namespace {

// Where Windows PowerShell lives, below the system folder.
constexpr std::wstring_view kPowerShellHome = L"WindowsPowerShell\\v1.0";

bool is_file(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::optional<std::wstring> find_program(std::wstring_view file_name) {
    const std::wstring path_variable = environment_variable(L"PATH").value_or(L"");
    for (const std::wstring& folder :
         program_search_folders<wchar_t>(system_folder(), windows_folder(), path_variable)) {
        std::wstring candidate = join_path(folder, file_name);
        if (is_file(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::wstring> find_powershell() {
    constexpr std::wstring_view kFileName = L"powershell.exe";
    if (const std::wstring system = system_folder(); !system.empty()) {
        std::wstring fixed = join_path(join_path(system, kPowerShellHome), kFileName);
        if (is_file(fixed)) return fixed;
    }
    return find_program(kFileName);
}

}  // namespace gloamrift
