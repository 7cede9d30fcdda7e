// Start-menu and desktop shortcuts, made by PowerShell's WScript.Shell object.
#pragma once

#include <string>
#include <string_view>

#include "engine/machine.h"

namespace gloamrift {

// The current user's special folder of that name ("Programs", "Desktop"); empty when
// PowerShell could not answer.
std::wstring known_folder(Machine& machine, std::string_view name);

// Writes the shortcut file `shortcut` to `target`, started in `working_folder`, with the
// target's first icon and the product name as its description. Reports nothing.
void create_shortcut(Machine& machine, const std::wstring& shortcut, const std::wstring& target,
                     const std::wstring& working_folder);

// Deletes each path of the record's shortcut list (its "Shortcuts" text) that is the game's
// shortcut in the current user's Start-menu programs or desktop folder; leaves every other.
// Failures are ignored.
void delete_recorded_shortcuts(Machine& machine, std::string_view shortcut_list);

}  // namespace gloamrift
