// Path and name rules of the Windows kind, apart from any system call, for narrow (UTF-8,
// tests) and wide (Windows) text alike. Both separators, '\' and '/', are accepted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gloamrift {

template <typename Char>
constexpr bool is_path_separator(Char c) {
    return c == Char('\\') || c == Char('/');
}

template <typename Char>
constexpr bool is_ascii_letter(Char c) {
    return (c >= Char('A') && c <= Char('Z')) || (c >= Char('a') && c <= Char('z'));
}

// The length of the root part: "C:\", "C:", "\", "\\server\share\" or nothing.
template <typename Char>
size_t path_root_length(std::basic_string_view<Char> path) {
    if (path.size() >= 2 && is_path_separator(path[0]) && is_path_separator(path[1])) {
        size_t i = 2, separators = 0;
        for (; i < path.size() && separators < 2; ++i) separators += is_path_separator(path[i]);
        return i;
    }
    size_t n = 0;
    if (path.size() >= 2 && path[1] == Char(':')) n = 2;
    if (n < path.size() && is_path_separator(path[n])) ++n;
    return n;
}

// True for "X:\..." and "X:/...": a full path on a drive letter.
template <typename Char>
bool is_drive_path(std::basic_string_view<Char> path) {
    return path.size() >= 3 && is_ascii_letter(path[0]) && path[1] == Char(':') && is_path_separator(path[2]);
}

// True for "X:\..." and "X:/...", and for "\\server\share" and "\\?\" forms.
template <typename Char>
bool is_absolute_folder(std::basic_string_view<Char> folder) {
    if (folder.size() >= 2 && is_path_separator(folder[0]) && is_path_separator(folder[1])) return true;
    return is_drive_path(folder);
}

// `path` without the separators at its end, also those of a root ("C:\" gives "C:").
template <typename Char>
std::basic_string_view<Char> without_trailing_separators(std::basic_string_view<Char> path) {
    while (!path.empty() && is_path_separator(path.back())) path.remove_suffix(1);
    return path;
}

// The last component (trailing separators ignored); empty for a root, for the empty path
// and for "..".
template <typename Char>
std::basic_string_view<Char> last_component(std::basic_string_view<Char> path) {
    const size_t root = path_root_length(path);
    size_t end = path.size();
    while (end > root && is_path_separator(path[end - 1])) --end;
    size_t start = end;
    while (start > root && !is_path_separator(path[start - 1])) --start;
    const auto component = path.substr(start, end - start);
    const bool parent_reference = component.size() == 2 && component[0] == Char('.') && component[1] == Char('.');
    return parent_reference ? std::basic_string_view<Char>() : component;
}

// The folder that holds the last component, without a separator at its end unless it is a
// root ("C:\Games\Gloamrift" gives "C:\Games", "C:\Games" gives "C:\"). A root, and a path
// of one relative component, have no parent: the result is empty.
template <typename Char>
std::basic_string_view<Char> parent_folder(std::basic_string_view<Char> path) {
    const size_t root = path_root_length(path);
    size_t end = path.size();
    while (end > root && is_path_separator(path[end - 1])) --end;
    if (end == root) return {};
    size_t start = end;
    while (start > root && !is_path_separator(path[start - 1])) --start;
    size_t parent_end = start;
    while (parent_end > root && is_path_separator(path[parent_end - 1])) --parent_end;
    return path.substr(0, parent_end);
}

// True when both texts are equal with the ASCII letters compared without case; other
// characters must match exactly.
template <typename Char>
bool equal_ignoring_ascii_case(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    auto lower = [](Char c) { return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace gloamrift
