#include "engine/record_text.h"

#include <algorithm>

#include "core/paths/path_rules.h"
#include "core/text/text.h"

namespace gloamrift {

std::string registry_text(std::u16string_view data, bool multi_string) {
    while (!data.empty() && data.back() == u'\0') data.remove_suffix(1);
    std::string text = utf8_from_utf16(data);
    if (multi_string) std::replace(text.begin(), text.end(), '\0', '\n');
    return text;
}

std::vector<std::string_view> split_shortcut_list(std::string_view list) {
    std::vector<std::string_view> pieces;
    while (!list.empty()) {
        const size_t end = std::min(list.find('|'), list.size());
        if (end > 0) pieces.push_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return pieces;
}

bool is_deletable_shortcut(std::string_view path, std::string_view shortcut_file) {
    // A NUL would end the path early for the file call, naming another file.
    if (path.find('\0') != std::string_view::npos) return false;
    if (!is_absolute_folder(path) || path.size() <= shortcut_file.size()) return false;
    const size_t name_start = path.size() - shortcut_file.size();
    // The name must also be the path's last component: \\Gloamrift.lnk names a server, not a file.
    return is_path_separator(path[name_start - 1]) &&
           equal_ignoring_ascii_case(path.substr(name_start), shortcut_file) &&
           equal_ignoring_ascii_case(last_component(path), shortcut_file);
}

ShortcutChoice shortcut_choice(std::string_view lowered_list, std::string_view lowered_desktop) {
    ShortcutChoice choice;
    for (const std::string_view piece : split_shortcut_list(lowered_list)) {
        (piece.starts_with(lowered_desktop) ? choice.desktop : choice.startmenu) = true;
    }
    return choice;
}

}  // namespace gloamrift
