// The installation record: the per-user uninstall key that lists the game in Apps &
// features and is the installer's only memory of an installation.
#pragma once

#include <optional>
#include <string>

#include "core/status.h"

namespace gloamrift {

struct ExistingInstall {
    std::wstring folder;  // "InstallLocation"
    std::string version;  // "DisplayVersion", empty when the record has none
};

struct ShortcutChoice {
    bool desktop = false;
    bool startmenu = false;
};

// Creates or opens the key and writes its twelve values; a value that cannot be written
// is skipped. Fails only when the key cannot be created or opened.
Status write_install_record(const std::wstring& folder, const std::wstring& game_exe, const std::wstring& uninstaller,
                            const std::string& shortcut_list);

// The recorded installation, when the record names a folder that still holds the game.
std::optional<ExistingInstall> find_existing_install();

// Which shortcuts the last install made, from the recorded shortcut list.
ShortcutChoice read_shortcut_choice();

// Deletes the key with everything below it; the outcome is not reported.
void delete_install_record();

}  // namespace gloamrift
