// The command line and the output streams of the console test tools.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gloamrift::standin {

// The process's arguments after the program name, as UTF-8, split by CommandLineToArgvW (the
// parser every Windows program that takes a string array gets its arguments from).
std::vector<std::string> command_line_arguments();

// Writes UTF-8 bytes unchanged to standard output or standard error.
void write_stdout(std::string_view text);
void write_stderr(std::string_view text);

}  // namespace gloamrift::standin
