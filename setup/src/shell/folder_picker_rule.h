// The folder rules of the destination picker.
#pragma once

#include <string>
#include <string_view>

#include "core/path_join.h"

namespace gloamrift {

namespace folder_rule_detail {

template <typename Char>
bool is_separator(Char c) {
    return c == Char('\\') || c == Char('/');
}

// Length of the root part: "C:\", "C:", "\", "\\server\share\" or nothing.
template <typename Char>
size_t root_length(std::basic_string_view<Char> path) {
    if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
        size_t i = 2, separators = 0;
        for (; i < path.size() && separators < 2; ++i) separators += is_separator(path[i]);
        return i;
    }
    size_t n = 0;
    if (path.size() >= 2 && path[1] == Char(':')) n = 2;
    if (n < path.size() && is_separator(path[n])) ++n;
    return n;
}

}  // namespace folder_rule_detail

// The last component of a path (trailing separators ignored); empty for a root.
template <typename Char>
std::basic_string_view<Char> last_component(std::basic_string_view<Char> path) {
    using namespace folder_rule_detail;
    const size_t root = root_length(path);
    size_t end = path.size();
    while (end > root && is_separator(path[end - 1])) --end;
    size_t start = end;
    while (start > root && !is_separator(path[start - 1])) --start;
    const auto component = path.substr(start, end - start);
    const bool parent_reference = component.size() == 2 && component[0] == Char('.') && component[1] == Char('.');
    return parent_reference ? std::basic_string_view<Char>() : component;
}

// Where the picker opens: the parent of `current`, or `current` itself when it has none
// (a root). Empty means the dialog's own default.
template <typename Char>
std::basic_string<Char> picker_start_folder(std::basic_string_view<Char> current) {
    using namespace folder_rule_detail;
    const size_t root = root_length(current);
    size_t end = current.size();
    while (end > root && is_separator(current[end - 1])) --end;
    if (end == root) return std::basic_string<Char>(current);  // a root (or empty) has no parent
    size_t start = end;
    while (start > root && !is_separator(current[start - 1])) --start;
    size_t parent_end = start;
    while (parent_end > root && is_separator(current[parent_end - 1])) --parent_end;
    return std::basic_string<Char>(current.substr(0, parent_end));
}

// The install folder for a picked folder: kept when it is already called "Gloamrift" (ASCII
// letters compared without case), otherwise with "Gloamrift" added.
template <typename Char>
std::basic_string<Char> picked_install_folder(std::basic_string_view<Char> chosen) {
    static constexpr char kName[] = "gloamrift";
    const auto last = last_component(chosen);
    bool same = last.size() == sizeof kName - 1;
    for (size_t i = 0; same && i < last.size(); ++i) {
        Char c = last[i];
        if (c >= Char('A') && c <= Char('Z')) c = Char(c - Char('A') + Char('a'));
        same = c == Char(kName[i]);
    }
    if (same) return std::basic_string<Char>(chosen);
    const std::basic_string<Char> name{Char('G'), Char('l'), Char('o'), Char('a'), Char('m'),
                                       Char('r'), Char('i'), Char('f'), Char('t')};
    return join_path<Char>(chosen, name);
}

}  // namespace gloamrift
