#include "core/program_location.h"

#include <windows.h>

#include "core/folders.h"
#include "core/path_join.h"
#include "core/program_search.h"

namespace gloamrift {

std::optional<std::wstring> find_program(std::wstring_view file_name) {
    const std::wstring path_variable = environment_variable(L"PATH").value_or(L"");
    for (const std::wstring& folder :
         program_search_folders<wchar_t>(system_folder(), windows_folder(), path_variable)) {
        const std::wstring candidate = join_path(folder, file_name);
        const DWORD attributes = GetFileAttributesW(candidate.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return candidate;
    }
    return std::nullopt;
}

}  // namespace gloamrift
