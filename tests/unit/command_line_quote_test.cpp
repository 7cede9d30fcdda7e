#include "core/command_line_quote.h"

#include <gtest/gtest.h>

namespace gloamrift {
namespace {

// The standard Windows parser's rules for the arguments after the program name
// (CommandLineToArgvW and the C runtime since 2008): 2n backslashes before a quote give n
// and the quote toggles quoting; 2n+1 give n and a literal quote; "" inside quotes is a
// literal quote; other backslashes are literal.
std::vector<std::string> parse_arguments(std::string_view line) {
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

std::vector<std::string> after_program(const std::string& line) {
    const size_t end = line.find('"', 1);
    return parse_arguments(std::string_view(line).substr(end + 1));
}

TEST(CommandLine, RegularArgumentsSurviveTheStandardParser) {
    const std::vector<std::string> arguments = {
        "plain",
        "",
        "with space",
        "tab\there",
        "quote\"inside",
        "trailing\\",
        "dir with space\\",
        "\\\\server\\share\\",
        "back\\\\\"quote",
        "\"",
        "\\",
        "\\\"",
        "'single' and \"double\"",
        "$s=(New-Object -ComObject WScript.Shell).CreateShortcut('C:\\Games\\Bob''s Gloamrift\\Gloamrift.lnk')",
    };
    std::vector<CommandArgument> request;
    for (const std::string& a : arguments) request.push_back({a});
    const auto line = build_command_line("powershell.exe", request);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->starts_with("\"powershell.exe\" "));
    EXPECT_EQ(after_program(*line), arguments);
}

TEST(CommandLine, ExactForms) {
    struct Case {
        std::string argument;
        std::string written;
    };
    for (const Case& c :
         {Case{"", "\"\""}, Case{"a b", "\"a b\""}, Case{"a\"b", "a\\\"b"}, Case{"a\\\"b", "a\\\\\\\"b"},
          Case{"a b\\", "\"a b\\\\\""}, Case{"a\\", "a\\"}, Case{"C:\\x y\\\\", "\"C:\\x y\\\\\\\\\""}}) {
        EXPECT_EQ(build_command_line("p", {{c.argument}}), "\"p\" " + c.written) << c.argument;
    }
}

TEST(CommandLine, VerbatimArgumentsAreNotQuoted) {
    const std::string removal = "ping 127.0.0.1 -n 4 >nul & rmdir /s /q \"C:\\My Games\\Gloamrift\"";
    EXPECT_EQ(build_command_line("cmd.exe", {{"/c"}, {removal, true}}), "\"cmd.exe\" /c " + removal);
}

TEST(CommandLine, NulIsRefused) {
    EXPECT_EQ(build_command_line(std::string("p\0q", 3), {}), std::nullopt);
    EXPECT_EQ(build_command_line("p", {{std::string("a\0b", 3)}}), std::nullopt);
    EXPECT_EQ(build_command_line("p", {{std::string("a\0b", 3), true}}), std::nullopt);
}

}  // namespace
}  // namespace gloamrift
