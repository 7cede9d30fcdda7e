/*
 * Finds the library's own module from an address inside it, and its folder by cutting the module's
 * path at the last backslash.
 */
#include "library_location.h"

#include "core/product/folders.h"

namespace gloamrift::standin {

HMODULE this_library() {
    HMODULE module = nullptr;
    // The reference count stays unchanged, so callers owe no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&this_library), &module);
    return module;
}

std::wstring library_folder() {
    const std::wstring path = module_path(this_library()).value_or(L"");
    return path.substr(0, path.find_last_of(L'\\'));
}

}  // namespace gloamrift::standin
