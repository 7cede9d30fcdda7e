#include "core/arguments/args.h"

#include <gtest/gtest.h>

namespace gloamrift {
namespace {

const ArgList kArgs = {"C:\\setup.exe", "/D=\"C:\\Program Files\\Game\"", "/S", "--dir=D:\\x", "/D=E:\\second"};

TEST(HasSwitch, MatchesWholeElementsExactly) {
    EXPECT_TRUE(has_switch(kArgs, "/S"));
    EXPECT_TRUE(has_switch(kArgs, "C:\\setup.exe"));  // the program path is scanned too
    EXPECT_FALSE(has_switch(kArgs, "/s"));
    EXPECT_FALSE(has_switch(kArgs, "/"));
    EXPECT_FALSE(has_switch(kArgs, "/S "));
}

TEST(IsSilent, AcceptsOnlyTheThreeSpellings) {
    struct Case {
        const char* arg;
        bool silent;
    };
    for (const Case& c : {Case{"/S", true}, Case{"/s", true}, Case{"--silent", true}, Case{"--SILENT", false},
                          Case{"-S", false}, Case{"/silent", false}, Case{"--Silent", false}}) {
        EXPECT_EQ(is_silent({"setup.exe", c.arg}), c.silent) << c.arg;
    }
}

TEST(ArgValue, TakesTheFirstMatchAndStripsOuterQuotes) {
    EXPECT_EQ(arg_value(kArgs, "/D="), "C:\\Program Files\\Game");
    EXPECT_EQ(arg_value(kArgs, "--dir="), "D:\\x");
    EXPECT_EQ(arg_value(kArgs, "/d="), std::nullopt);
    EXPECT_EQ(arg_value(kArgs, "/R"), std::nullopt);
}

TEST(ArgValue, QuoteAndEmptyForms) {
    struct Case {
        const char* arg;
        std::string value;
    };
    for (const Case& c : {Case{"/D=", ""}, Case{"/D=\"\"", ""}, Case{"/D=\"\"\"", ""}, Case{"/D=\"\"a b\"", "a b"},
                          Case{"/D=a\"b", "a\"b"}, Case{"/D= x ", " x "}, Case{"/D=/D=x", "/D=x"}}) {
        EXPECT_EQ(arg_value({"setup.exe", c.arg}, "/D="), c.value) << c.arg;
    }
}

TEST(RenderArgs, EmptyListAndProgramPathLeftOut) {
    EXPECT_EQ(render_args({}), "[]");
    EXPECT_EQ(render_args({"C:\\setup.exe"}), "[]");
    EXPECT_EQ(first_log_line("9.8.7.6", {"C:\\setup.exe", "/S"}), "setup v9.8.7.6 args [\"/S\"]");
}

TEST(RenderArgs, EscapesLikeADebugListOfStrings) {
    struct Case {
        std::string arg;
        std::string shown;
    };
    const Case cases[] = {
        {"/D=C:\\Games\\Gloamrift", "\"/D=C:\\\\Games\\\\Gloamrift\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"tab\tcr\rlf\n", "\"tab\\tcr\\rlf\\n\""},
        {std::string("nul\0x", 5), "\"nul\\0x\""},
        {"\x1b[0m", "\"\\u{1b}[0m\""},
        {"\x7f", "\"\\u{7f}\""},
        {"caf\xc3\xa9 \xe2\x80\x99 \xf0\x9f\x83\x8f", "\"caf\xc3\xa9 \xe2\x80\x99 \xf0\x9f\x83\x8f\""},
        {"e\xcc\x81", "\"e\\u{301}\""},  // combining acute accent
        {"a\xc2\xa0"
         "b",
         "\"a\\u{a0}b\""},                  // no-break space
        {"\xe2\x80\x8b", "\"\\u{200b}\""},  // zero-width space (format character)
        {"\xee\x80\x80", "\"\\u{e000}\""},  // private use
        {"'single'", "\"'single'\""},
        {"\xff", "\"\xef\xbf\xbd\""},  // invalid UTF-8 shows as U+FFFD
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render_args({"setup.exe", c.arg}), "[" + c.shown + "]") << c.arg;
    }
    EXPECT_EQ(render_args({"setup.exe", "/S", "", "--uninstall"}), "[\"/S\", \"\", \"--uninstall\"]");
}

}  // namespace
}  // namespace gloamrift
