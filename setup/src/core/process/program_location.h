// Finding the program file of a child process by the search of program_search.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gloamrift {

// The full path of `file_name` ("cmd.exe") in the first search folder that holds it as a
// file: the system folder, the Windows folder, then the absolute folders of PATH; never the
// installer's own folder or the working folder. Absent when none holds it.
std::optional<std::wstring> find_program(std::wstring_view file_name);

// Windows PowerShell in its fixed home, the system folder's WindowsPowerShell\v1.0, where
// every Windows since 7 keeps it; then powershell.exe by find_program, for a system that
// moved it. A PATH that lost the fixed home's entry (a truncated setx, a PATH written as
// REG_SZ) must not cost the shortcuts or the stopping of a running game.
std::optional<std::wstring> find_powershell();

}  // namespace gloamrift
