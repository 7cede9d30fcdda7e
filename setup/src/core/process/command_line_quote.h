// Building a child's command line so that the standard Windows argument parser
// (CommandLineToArgvW, the C runtime) hands each argument back exactly as given.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gloamrift {

struct CommandArgument {
    std::string text;
    bool verbatim = false;  // placed on the line unchanged, for commands that parse their own line
};

// Appends one regular argument: enclosed in double quotes when empty or holding a space
// or tab; a quote inside becomes \" and the backslashes before it (and, when enclosed,
// at the very end) are doubled.
void append_quoted_argument(std::string& line, std::string_view argument);

// "\"{program}\" arg1 arg2 ...", or nothing when the program or an argument holds a NUL.
std::optional<std::string> build_command_line(std::string_view program, const std::vector<CommandArgument>& arguments);

}  // namespace gloamrift
