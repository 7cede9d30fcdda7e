// The installation record: the per-user uninstall key that lists the game in Apps & features
// and is the installer's only memory of an installation. Its values are install_record_values
// (record_values.h); these are its readers.
#pragma once

#include <optional>
#include <string>

#include "engine/machine.h"
#include "engine/record_text.h"

namespace gloamrift {

struct ExistingInstall {
    std::wstring folder;  // "InstallLocation"
    std::string version;  // "DisplayVersion", empty when the record has none
};

// The recorded installation, when the record names a folder that still holds the game.
std::optional<ExistingInstall> find_existing_install(Machine& machine);

// Which shortcuts the last install made, from the recorded shortcut list; neither when
// there is no record.
ShortcutChoice read_shortcut_choice(Machine& machine);

}  // namespace gloamrift
