/*
 * Translates paths through converters that Wine's kernel32 exports, looked up by name at run time
 * so that nothing here links to them. Both directions take the same route: find the export, call
 * it, then move its heap string into a standard string. A missing export or a null result gives an
 * empty optional.
 */
#include "wine_paths.h"

#include <windows.h>

namespace gloamrift::standin {
namespace {
template <class Function>
Function wine_function(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// Wine allocates the results on the process heap.
template <class Char>
std::optional<std::basic_string<Char>> take_heap_string(Char* text) {
    if (!text) return std::nullopt;
    // Copy before freeing: the text is invalid after HeapFree.
    std::basic_string<Char> result{text};
    HeapFree(GetProcessHeap(), 0, text);
    return result;
}
}  // namespace

std::optional<std::string> unix_path_of(const std::wstring& windows_path) {
    using Function = char*(CDECL*)(LPCWSTR);
    const auto convert = wine_function<Function>("wine_get_unix_file_name");
    if (!convert) return std::nullopt;
    return take_heap_string(convert(windows_path.c_str()));
}

std::optional<std::wstring> windows_path_of(const std::string& unix_path) {
    using Function = WCHAR*(CDECL*)(LPCSTR);
    const auto convert = wine_function<Function>("wine_get_dos_file_name");
    if (!convert) return std::nullopt;
    return take_heap_string(convert(unix_path.c_str()));
}

}  // namespace gloamrift::standin
