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

bool names_shortcut_file(std::wstring_view path, std::wstring_view shortcut_file, SameFileName same_name) {
    // A NUL would end the path early for the file call, naming another file.
    if (path.find(L'\0') != std::wstring_view::npos || path.size() <= shortcut_file.size()) return false;
    const size_t name_start = path.size() - shortcut_file.size();
    // The name must also be the path's last component: \\Gloamrift.lnk names a server, not a file.
    return is_path_separator(path[name_start - 1]) && same_name(path.substr(name_start), shortcut_file) &&
           same_name(last_component(path), shortcut_file);
}

bool is_deletable_shortcut(std::wstring_view path, std::span<const std::wstring> folders,
                           std::wstring_view shortcut_file, SameFileName same_name) {
    if (!names_shortcut_file(path, shortcut_file, same_name)) return false;
    const std::wstring_view folder = parent_folder(path);
    return std::ranges::any_of(folders, [&](const std::wstring& known) {
        return is_absolute_folder(std::wstring_view(known)) && same_path_components<wchar_t>(folder, known, same_name);
    });
}

ShortcutChoice shortcut_choice(std::string_view lowered_list, std::string_view lowered_desktop) {
    ShortcutChoice choice;
    for (const std::string_view piece : split_shortcut_list(lowered_list)) {
        (piece.starts_with(lowered_desktop) ? choice.desktop : choice.startmenu) = true;
    }
    return choice;
}

}  // namespace gloamrift
