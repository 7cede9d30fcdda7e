// Path joining by the Windows rule, for narrow (tests, UTF-8) and wide (Windows) text.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "core/paths/path_rules.h"

namespace gloamrift {

template <typename Char>
inline constexpr Char separators[] = {Char('\\'), Char('/'), Char(0)};

// One backslash goes between the parts unless the left part is empty, already ends in a
// separator, or is a bare drive such as "C:". Joining the empty path with a name gives
// the bare name.
template <typename Char>
std::basic_string<Char> join_path(std::basic_string_view<Char> left, std::basic_string_view<Char> right) {
    std::basic_string<Char> out(left);
    const bool bare_drive = left.size() == 2 && left[1] == Char(':') && is_ascii_letter(left[0]);
    const bool needs_separator = !left.empty() && !is_path_separator(left.back()) && !bare_drive;
    if (needs_separator) out += Char('\\');
    out += right;
    return out;
}

namespace path_detail {

// Takes the next component off `rest`: separators may be \ or / and may repeat, "." components
// are skipped. Empty at the end.
template <typename Char>
std::basic_string_view<Char> next_component(std::basic_string_view<Char>& rest) {
    const std::basic_string_view<Char> all_separators(separators<Char>);
    for (;;) {
        const size_t start = rest.find_first_not_of(all_separators);
        if (start == std::basic_string_view<Char>::npos) {
            rest = {};
            return {};
        }
        rest.remove_prefix(start);
        const size_t end = std::min(rest.find_first_of(all_separators), rest.size());
        const auto component = rest.substr(0, end);
        rest.remove_prefix(end);
        if (!(component.size() == 1 && component[0] == Char('.'))) return component;
    }
}

// A leading separator (root or UNC prefix) is part of what the path means.
template <typename Char>
size_t leading_separators(std::basic_string_view<Char> path) {
    size_t n = 0;
    while (n < path.size() && n < 2 && is_path_separator(path[n])) ++n;
    return n;
}

}  // namespace path_detail

// How Windows compares two file names (same_file_name of file_names.h); rules that take it as a
// parameter stay free of system calls.
using SameFileName = std::function<bool(std::wstring_view, std::wstring_view)>;

// True when both paths name the same components: separators may be \ or / and may repeat,
// "." components are ignored, and components compare by `equal` (by default letter case counts).
template <typename Char, typename Equal = std::equal_to<>>
bool same_path_components(std::basic_string_view<Char> a, std::basic_string_view<Char> b, Equal equal = {}) {
    if (path_detail::leading_separators(a) != path_detail::leading_separators(b)) return false;
    for (;;) {
        const auto x = path_detail::next_component(a);
        const auto y = path_detail::next_component(b);
        if (x.empty() || y.empty()) return x.empty() && y.empty();
        if (!equal(x, y)) return false;
    }
}

// True when `path` is `folder` or lies below it, both full paths read by the rules of
// same_path_components, each component of `folder` matched by `same_name` (for Windows, the file
// system's rule: same_file_name).
template <typename Char, typename SameName>
bool path_within_folder(std::basic_string_view<Char> path, std::basic_string_view<Char> folder, SameName same_name) {
    if (path_detail::leading_separators(path) != path_detail::leading_separators(folder)) return false;
    for (;;) {
        const auto in_folder = path_detail::next_component(folder);
        if (in_folder.empty()) return true;
        if (!same_name(path_detail::next_component(path), in_folder)) return false;
    }
}

inline std::string join_path(std::string_view left, std::string_view right) { return join_path<char>(left, right); }
inline std::wstring join_path(std::wstring_view left, std::wstring_view right) {
    return join_path<wchar_t>(left, right);
}

}  // namespace gloamrift
