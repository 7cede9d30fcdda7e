// Path joining by the Windows rule, for narrow (tests, UTF-8) and wide (Windows) text.
#pragma once

#include <string>
#include <string_view>

namespace gloamrift {

// One backslash goes between the parts unless the left part is empty, already ends in a
// separator, or is a bare drive such as "C:". Joining the empty path with a name gives
// the bare name.
template <typename Char>
std::basic_string<Char> join_path(std::basic_string_view<Char> left, std::basic_string_view<Char> right) {
    std::basic_string<Char> out(left);
    const bool bare_drive = left.size() == 2 && left[1] == Char(':') &&
                            ((left[0] >= Char('A') && left[0] <= Char('Z')) || (left[0] >= Char('a') && left[0] <= Char('z')));
    const bool needs_separator = !left.empty() && left.back() != Char('\\') && left.back() != Char('/') && !bare_drive;
    if (needs_separator) out += Char('\\');
    out += right;
    return out;
}

inline std::string join_path(std::string_view left, std::string_view right) { return join_path<char>(left, right); }
inline std::wstring join_path(std::wstring_view left, std::wstring_view right) { return join_path<wchar_t>(left, right); }

}  // namespace gloamrift
