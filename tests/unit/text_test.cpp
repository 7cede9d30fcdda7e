#include <gtest/gtest.h>

#include "core/text/text.h"
#include "core/text/unicode.h"

namespace gloamrift {
namespace {

TEST(Text, Utf16ToUtf8ReplacesUnpairedSurrogates) {
    EXPECT_EQ(utf8_from_utf16(u"C:\\Games\\Bob\u2019s"), "C:\\Games\\Bob\xe2\x80\x99s");
    EXPECT_EQ(utf8_from_utf16(u"\U0001F0CF"), "\xf0\x9f\x83\x8f");
    const char16_t lone_high[] = {u'a', 0xD83C, u'b', 0};
    EXPECT_EQ(utf8_from_utf16(lone_high),
              "a\xef\xbf\xbd"
              "b");
    const char16_t lone_low_at_end[] = {u'a', 0xDC00, 0};
    EXPECT_EQ(utf8_from_utf16(lone_low_at_end), "a\xef\xbf\xbd");
}

TEST(Text, Utf8DecodingReplacesEachInvalidSequence) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"ok \xc3\xa9", U"ok \u00e9"},
        {"\xff", U"\uFFFD"},
        {"\xc3", U"\uFFFD"},  // truncated at the end
        {"\xe2\x80"
         "x",
         U"\uFFFDx"},                                       // truncated in the middle: one replacement
        {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xf0\x9f\x83\x8f", U"\U0001F0CF"},
    };
    for (const Case& c : cases) EXPECT_EQ(code_points_from_utf8(c.in), c.out) << c.in;
    EXPECT_EQ(utf16_from_utf8("a\xf0\x9f\x83\x8f"), u"a\U0001F0CF");
}

TEST(Text, TrimRemovesUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(trim_white_space("C:\\Users\\a\\Desktop\r\n"), "C:\\Users\\a\\Desktop");
    EXPECT_EQ(trim_white_space("\xe3\x80\x80\t x y \xc2\xa0\xe2\x80\xa9"), "x y");
    EXPECT_EQ(trim_white_space("\xe2\x80\x8bz\xe2\x80\x8b"), "\xe2\x80\x8bz\xe2\x80\x8b");  // ZWSP is not White_Space
    EXPECT_EQ(trim_white_space(" \r\n "), "");
    EXPECT_EQ(trim_white_space(""), "");
    EXPECT_EQ(trim_white_space("\xc3\xa9"), "\xc3\xa9");
}

}  // namespace
}  // namespace gloamrift
