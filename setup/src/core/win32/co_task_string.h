// Strings handed across COM boundaries through LPWSTR* belong to the receiver, who frees them
// with CoTaskMemFree.
#pragma once

#include <objbase.h>

#include <algorithm>
#include <string_view>

namespace gloamrift {

// Copies text into a new CoTaskMemAlloc block at *out. E_POINTER without out, E_OUTOFMEMORY
// when the block cannot be had (*out is then null).
inline HRESULT copy_to_co_task_string(std::wstring_view text, LPWSTR* out) {
    if (!out) return E_POINTER;
    *out = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!*out) return E_OUTOFMEMORY;
    std::copy(text.begin(), text.end(), *out);
    (*out)[text.size()] = L'\0';
    return S_OK;
}

}  // namespace gloamrift
