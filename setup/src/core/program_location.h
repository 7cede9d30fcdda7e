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

}  // namespace gloamrift
