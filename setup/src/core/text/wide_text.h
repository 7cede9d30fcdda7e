// UTF-8 <-> wide text for Windows calls. wchar_t is UTF-16 on Windows, so these are the
// platform-free conversions of text.h over the same code units.
#pragma once

#include <string>
#include <string_view>

#include "core/text/text.h"

namespace gloamrift {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide text is UTF-16 on Windows");

inline std::string to_utf8(std::wstring_view text) {
    return utf8_from_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

inline std::wstring to_wide(std::string_view text) {
    const std::u16string wide = utf16_from_utf8(text);
    return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
}

}  // namespace gloamrift
