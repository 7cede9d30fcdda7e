#include "core/path_rules.h"

#include <gtest/gtest.h>

namespace gloamrift {
namespace {

TEST(PathRules, LastComponentAndParentFolder) {
    struct Case {
        std::string_view path, last, parent;
    };
    const Case cases[] = {
        {"C:\\Games\\Gloamrift", "Gloamrift", "C:\\Games"},
        {"C:\\Games\\Gloamrift\\\\", "Gloamrift", "C:\\Games"},
        {"C:/Games//Gloamrift", "Gloamrift", "C:/Games"},
        {"C:\\Games", "Games", "C:\\"},
        {"C:\\", "", ""},
        {"C:", "", ""},
        {"\\\\server\\share\\Games", "Games", "\\\\server\\share\\"},
        {"\\\\server\\share\\", "", ""},
        {"Gloamrift", "Gloamrift", ""},
        {"C:\\Games\\..", "", "C:\\Games"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(last_component(c.path), c.last) << c.path;
        EXPECT_EQ(parent_folder(c.path), c.parent) << c.path;
    }
    EXPECT_EQ(parent_folder<wchar_t>(L"D:\\Play\\Gloamrift"), L"D:\\Play");
}

TEST(PathRules, TrailingSeparatorsAndAsciiCase) {
    EXPECT_EQ(without_trailing_separators<char>("C:\\Games\\/"), "C:\\Games");
    EXPECT_EQ(without_trailing_separators<char>("\\"), "");
    EXPECT_TRUE(equal_ignoring_ascii_case<char>("GloamRift", "gloamrift"));
    EXPECT_FALSE(equal_ignoring_ascii_case<char>("Gloamrift", "Gloamrift "));
    EXPECT_FALSE(equal_ignoring_ascii_case<char>("\xC3\x89", "\xC3\xA9"));  // É and é: only ASCII letters fold
}

}  // namespace
}  // namespace gloamrift
