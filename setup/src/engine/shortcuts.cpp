#include "engine/shortcuts.h"

#include <optional>
#include <vector>

#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/powershell_scripts.h"
#include "engine/record_text.h"

namespace gloamrift {

std::wstring known_folder(Machine& machine, std::string_view name) {
    return to_wide(machine.run_powershell(known_folder_script(name)));
}

void create_shortcut(Machine& machine, const std::wstring& shortcut, const std::wstring& target,
                     const std::wstring& working_folder) {
    // Its output is not read: a failure is in the log, and a missing shortcut is no reason to fail the install.
    machine.run_powershell(
        shortcut_script(to_utf8(shortcut), to_utf8(target), to_utf8(working_folder), product::kName));
}

void delete_recorded_shortcuts(Machine& machine, std::string_view shortcut_list) {
    const auto same_name = [&machine](std::wstring_view a, std::wstring_view b) {
        return machine.same_file_name(a, b);
    };
    // The folders are asked for now, not read from the record, which is text that any program of
    // the user can write; and only once a piece could be the shortcut at all.
    std::optional<std::vector<std::wstring>> folders;
    for (const std::string_view piece : split_shortcut_list(shortcut_list)) {
        const std::wstring path = to_wide(piece);
        if (!names_shortcut_file(path, product::kShortcutFile, same_name)) continue;
        if (!folders)
            folders = std::vector<std::wstring>{known_folder(machine, "Programs"), known_folder(machine, "Desktop")};
        if (is_deletable_shortcut(path, *folders, product::kShortcutFile, same_name)) machine.delete_file(path);
    }
}

}  // namespace gloamrift
