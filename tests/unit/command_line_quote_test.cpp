#include "core/process/command_line_quote.h"

#include <gtest/gtest.h>

#include "standard_argument_parser.h"

namespace gloamrift {
namespace {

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
