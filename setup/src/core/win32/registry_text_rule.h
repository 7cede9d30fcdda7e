// How the installer judges the data of a registry text value, apart from the registry calls.
#pragma once

#include <string_view>

namespace gloamrift {

// True when the data of a text value (its NULs at the end already removed) holds text past a
// point where the calls that read it stop: a NUL inside a REG_SZ or REG_EXPAND_SZ, or an
// empty string inside a REG_MULTI_SZ, which ends the list there. Such a value shows one text
// and names another: "C:\...\thesis.docx" NUL "x" reads as a path only up to the NUL.
template <typename Char>
constexpr bool stops_before_its_end(std::basic_string_view<Char> data, bool multi_string) {
    if (!multi_string) return data.find(Char(0)) != std::basic_string_view<Char>::npos;
    const Char empty_string[] = {Char(0), Char(0)};
    return data.find(std::basic_string_view<Char>(empty_string, 2)) != std::basic_string_view<Char>::npos ||
           (!data.empty() && data.front() == Char(0));
}

}  // namespace gloamrift
