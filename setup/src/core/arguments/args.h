// The command-line rules, over an argument list given as UTF-8 texts with the program's
// own path first. Every test scans the whole list and compares bytes exactly: no case
// folding, no trimming, no "/" versus "-" equivalence.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gloamrift {

using ArgList = std::vector<std::string>;

// True when any element equals `text` exactly.
bool has_switch(const ArgList& args, std::string_view text);

// The rest of the first element that starts with `prefix`, with every leading and trailing
// double quote removed; empty when nothing else follows. Absent when no element matches.
std::optional<std::string> arg_value(const ArgList& args, std::string_view prefix);

// True for "/S", "/s" or "--silent".
bool is_silent(const ArgList& args);

// True when the list holds "--uninstall".
bool is_uninstall_mode(const ArgList& args);

// The command line of one run, read once at entry and handed to every layer that needs it.
struct CommandLine {
    ArgList args;            // UTF-8, the program's path first
    bool silent = false;     // "/S", "/s" or "--silent"
    bool uninstall = false;  // "--uninstall"
    bool from_temp = false;  // "--from-temp": this is the relocated copy of an interactive uninstall
};

CommandLine parse_command_line(ArgList args);

// The list without its first element, as ["a", "b"] with quotes and backslashes escaped,
// control characters as \t \r \n \0 or \u{..}, and combining marks as \u{..}.
std::string render_args(const ArgList& args);

// "setup v{version} args {arguments}".
std::string first_log_line(std::string_view version, const ArgList& args);

}  // namespace gloamrift
