// The three one-line scripts that the installer hands to Windows PowerShell. Every path
// goes between single quotes through ps_quote, so no folder name can become script.
// Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace gloamrift {

// Prints the current user's special folder `name` ("Programs", "Desktop"); the names are
// fixed constants of the installer and go in unquoted.
std::string known_folder_script(std::string_view name);

// Writes the shortcut file `shortcut` to `target`, started in `working_folder`, with the
// target's first icon and `description` as its comment.
std::string shortcut_script(std::string_view shortcut, std::string_view target, std::string_view working_folder,
                            std::string_view description);

// Ends at once every running process named `process_name` whose executable path is
// `executable` (PowerShell's comparison ignores letter case). Other copies keep running.
std::string stop_script(std::string_view process_name, std::string_view executable);

}  // namespace gloamrift
