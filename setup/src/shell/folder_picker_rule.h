// The folder rules of the destination picker.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "core/paths/path_join.h"
#include "core/paths/path_rules.h"

namespace gloamrift {

// Where the picker opens: the parent of `current`, or `current` itself when it is a root (or
// empty) and so has none. Empty means the dialog's own default.
template <typename Char>
std::basic_string<Char> picker_start_folder(std::basic_string_view<Char> current) {
    const auto below_root = current.substr(path_root_length(current));
    const bool root = std::all_of(below_root.begin(), below_root.end(), is_path_separator<Char>);
    return std::basic_string<Char>(root ? current : parent_folder(current));
}

// The install folder for a picked folder: kept when it is already called "Gloamrift" (ASCII
// letters compared without case), otherwise with "Gloamrift" added. A root has no last
// component, so it always gets the name.
template <typename Char>
std::basic_string<Char> picked_install_folder(std::basic_string_view<Char> chosen) {
    static constexpr std::string_view kProductName = "Gloamrift";
    const std::basic_string<Char> name(kProductName.begin(), kProductName.end());
    if (equal_ignoring_ascii_case<Char>(last_component(chosen), name)) return std::basic_string<Char>(chosen);
    return join_path<Char>(chosen, name);
}

}  // namespace gloamrift
