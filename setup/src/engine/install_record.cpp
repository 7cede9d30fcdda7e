#include "engine/install_record.h"

#include "core/paths/path_join.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/shortcuts.h"

namespace gloamrift {

std::optional<ExistingInstall> find_existing_install(Machine& machine) {
    const std::optional<std::string> folder = machine.read_record_text(L"InstallLocation");
    if (!folder) return std::nullopt;
    ExistingInstall existing{to_wide(*folder), machine.read_record_text(L"DisplayVersion").value_or("")};
    // A record whose folder no longer holds the game is no installation.
    if (!machine.exists(join_path(existing.folder, product::kGameExe))) return std::nullopt;
    return existing;
}

ShortcutChoice read_shortcut_choice(Machine& machine) {
    const std::string list = machine.read_record_text(L"Shortcuts").value_or("");
    // Asked even when the list is empty, as every silent update does.
    const std::wstring desktop = known_folder(machine, "Desktop");
    // The same full Unicode lower-casing for the recorded paths and the desktop folder.
    return shortcut_choice(to_utf8(machine.lower_case(to_wide(list))), to_utf8(machine.lower_case(desktop)));
}

}  // namespace gloamrift
