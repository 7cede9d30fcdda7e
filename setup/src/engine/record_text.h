// The rules by which the installer reads the texts of its installation record, apart from
// the registry calls themselves.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths/path_join.h"

namespace gloamrift {

// Which shortcuts an installation made, in the order install_game takes them.
struct ShortcutChoice {
    bool desktop = false;
    bool startmenu = false;
};

// The text of a REG_SZ, REG_EXPAND_SZ (not expanded) or REG_MULTI_SZ value's data:
// trailing NULs dropped, the strings of a multi-string joined by line feeds, UTF-16 that is
// not well formed decoded with U+FFFD.
std::string registry_text(std::u16string_view data, bool multi_string);

// The recorded shortcut paths: the list split at every '|', empty pieces (from a leading,
// trailing or doubled separator) skipped.
std::vector<std::string_view> split_shortcut_list(std::string_view list);

// True when `path` ends in the file name `shortcut_file` as its own last component, names
// compared by `same_name`: a candidate for the rule below, without asking where it lies.
bool names_shortcut_file(std::wstring_view path, std::wstring_view shortcut_file, SameFileName same_name);

// True when a recorded shortcut path may be deleted: `shortcut_file` (the game's "Gloamrift.lnk")
// directly inside one of `folders`, the current user's Start-menu programs and desktop folders
// as the system reports them now, every component compared by `same_name`. Anything else the
// list may hold (a file of the user's in another folder, a path on a server, a relative path
// that would be read against the working folder, a name with a trailing separator) is not the
// installer's to delete. An empty or relative folder matches nothing.
bool is_deletable_shortcut(std::wstring_view path, std::span<const std::wstring> folders,
                           std::wstring_view shortcut_file, SameFileName same_name);

// A piece that begins with the desktop folder's text (a plain prefix test, not by path
// components) is the desktop shortcut; any other is the Start-menu shortcut. Both texts
// arrive lower-cased, so the test ignores letter case. An empty desktop text is a prefix
// of every piece.
ShortcutChoice shortcut_choice(std::string_view lowered_list, std::string_view lowered_desktop);

}  // namespace gloamrift
