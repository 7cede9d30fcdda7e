#include "core/win32/system_library.h"

namespace gloamrift {

bool restrict_dll_search_to_system_folder() { return SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != 0; }

unique_hmodule load_system_library(const wchar_t* file_name) {
    return unique_hmodule{LoadLibraryExW(file_name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)};
}

}  // namespace gloamrift
