#include "core/paths/file_names.h"

#include <windows.h>

namespace gloamrift {

bool same_file_name(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool starts_with_file_name(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && same_file_name(text.substr(0, prefix.size()), prefix);
}

}  // namespace gloamrift
