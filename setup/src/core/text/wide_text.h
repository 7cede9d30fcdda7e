// UTF-8 <-> wide text. Wide text holds UTF-16 code units on every platform: on Windows that is
// what wchar_t is, and the installer's decisions, built natively for their tests, keep paths
// in the same units, so that a path reaches every rule exactly as Windows gave it.
#pragma once

#include <string>
#include <string_view>

#include "core/text/text.h"

namespace gloamrift {

inline std::string to_utf8(std::wstring_view text) {
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        return utf8_from_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
    } else {
        return utf8_from_utf16(std::u16string(text.begin(), text.end()));
    }
}

inline std::wstring to_wide(std::string_view text) {
    const std::u16string wide = utf16_from_utf8(text);
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
    } else {
        return std::wstring(wide.begin(), wide.end());
    }
}

}  // namespace gloamrift
