/*
 * Finds the folder of the module this code is linked into, which need not be the folder of the
 * running program.
 */
#include "library_location.h"

namespace gloamrift::standin {

HMODULE this_library() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&this_library), &module);
    return module;
}

std::wstring library_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(this_library(), path.data(), static_cast<DWORD>(path.size()));
        // A truncated path returns the full buffer size, so 260 of 260 means retry with 520.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

}  // namespace gloamrift::standin
