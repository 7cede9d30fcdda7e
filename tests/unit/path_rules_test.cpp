#include "core/paths/path_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/paths/path_length_rule.h"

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

// A full folder of exactly `length` characters, ending as given.
std::wstring folder_of_length(size_t length, std::wstring_view ending = L"") {
    std::wstring folder = L"C:\\";
    folder.append(length - folder.size() - ending.size(), L'a');
    return folder.append(ending);
}

TEST(PathLength, TheLongestPlacedNameMustFitInMaxPathWithItsNul) {
    // The names an install places, the longest ("Uninstall Gloamrift.exe") of 23 characters.
    constexpr std::array<std::wstring_view, 3> names = {L"Gloamrift.exe", L"Gloamrift.exe.new",
                                                        L"Uninstall Gloamrift.exe"};
    struct Case {
        std::wstring folder;
        size_t too_long;  // the length of the path reported, 0 when every path fits
    };
    const Case cases[] = {
        {folder_of_length(234), 0},    // 258 characters and the NUL
        {folder_of_length(235), 0},    // 259 and the NUL: exactly MAX_PATH
        {folder_of_length(236), 260},  // one over
        {folder_of_length(300), 324},
        {folder_of_length(236, L"\\"), 0},  // no separator is added after one at the end
        {folder_of_length(237, L"\\"), 260},
        {L"C:\\", 0},
        {L"\\\\server\\share\\" + std::wstring(221, L'x'), 260},  // a share's path counts whole
    };
    for (const Case& c : cases) {
        const std::optional<std::wstring> longest = path_past_limit<wchar_t>(c.folder, names);
        EXPECT_EQ(longest ? longest->size() : 0, c.too_long) << c.folder.size();
        if (longest) {
            EXPECT_TRUE(longest->ends_with(L"\\Uninstall Gloamrift.exe"));
        }
    }
    // A name added to the list is counted as well.
    constexpr std::array<std::wstring_view, 2> longer = {L"Gloamrift.exe", L"Uninstall Gloamrift.exe.new"};
    EXPECT_EQ(path_past_limit<wchar_t>(folder_of_length(235), longer).value_or(L"").size(), 263u);
    EXPECT_FALSE(path_past_limit<wchar_t>(folder_of_length(231), longer));
}

}  // namespace
}  // namespace gloamrift
