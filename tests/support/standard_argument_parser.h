// The standard Windows argument parser, for tests and fuzz targets that check what a built
// command line hands back to its child.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gloamrift {

// The standard Windows parser's rules for the arguments after the program name
// (CommandLineToArgvW and the C runtime since 2008): 2n backslashes before a quote give n
// and the quote toggles quoting; 2n+1 give n and a literal quote; "" inside quotes is a
// literal quote; other backslashes are literal.
inline std::vector<std::string> parse_arguments(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2) {
                    arg += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                arg.append(backslashes, '\\');
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) arg += line[i++];
            }
        }
        out.push_back(arg);
    }
    return out;
}

// The arguments of a line that starts with a quoted program path.
inline std::vector<std::string> after_program(const std::string& line) {
    const size_t end = line.find('"', 1);
    return parse_arguments(std::string_view(line).substr(end + 1));
}

}  // namespace gloamrift
