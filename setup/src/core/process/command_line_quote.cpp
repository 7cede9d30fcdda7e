#include "core/process/command_line_quote.h"

namespace gloamrift {

void append_quoted_argument(std::string& line, std::string_view argument) {
    const bool enclose = argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
    if (enclose) line += '"';
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            line.append(backslashes + 1, '\\');  // doubles the run and escapes the quote
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        line += c;
    }
    if (enclose) {
        line.append(backslashes, '\\');  // so the closing quote is not escaped
        line += '"';
    }
}

std::optional<std::string> build_command_line(std::string_view program, const std::vector<CommandArgument>& arguments) {
    if (program.find('\0') != std::string_view::npos) return std::nullopt;
    // Appended piece by piece: GCC 12 warns, wrongly, of overlapping copies in `"\"" + std::string(...)`.
    std::string line = "\"";
    line += program;
    line += '"';
    for (const CommandArgument& argument : arguments) {
        if (argument.text.find('\0') != std::string::npos) return std::nullopt;
        line += ' ';
        if (argument.verbatim) {
            line += argument.text;
        } else {
            append_quoted_argument(line, argument.text);
        }
    }
    return line;
}

}  // namespace gloamrift
