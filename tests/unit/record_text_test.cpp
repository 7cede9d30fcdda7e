#include "engine/record_text.h"

#include <gtest/gtest.h>

namespace gloamrift {
namespace {

TEST(RegistryText, DropsTrailingNulsJoinsMultiStringsAndReplacesLoneSurrogates) {
    using namespace std::string_view_literals;
    EXPECT_EQ(registry_text(u"C:\\Games\\Gloamrift\0"sv, false), "C:\\Games\\Gloamrift");
    EXPECT_EQ(registry_text(u"x\0\0\0"sv, false), "x");
    EXPECT_EQ(registry_text(u""sv, false), "");
    EXPECT_EQ(registry_text(u"a\0b\0\0"sv, true), "a\nb");
    EXPECT_EQ(registry_text(u"%TEMP%\\x\0"sv, false), "%TEMP%\\x");  // REG_EXPAND_SZ stays unexpanded
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(registry_text(std::u16string_view(lone, 4), false),
              "a\xef\xbf\xbd"
              "b");
}

TEST(ShortcutList, SplitsAtEverySeparatorAndSkipsEmptyPieces) {
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(split_shortcut_list("A|B"), (Pieces{"A", "B"}));
    EXPECT_EQ(split_shortcut_list("|A||B|"), (Pieces{"A", "B"}));
    EXPECT_EQ(split_shortcut_list("Gloamrift.lnk|Gloamrift.lnk"), (Pieces{"Gloamrift.lnk", "Gloamrift.lnk"}));
    EXPECT_EQ(split_shortcut_list(""), Pieces{});
    EXPECT_EQ(split_shortcut_list("||"), Pieces{});
}

TEST(ShortcutChoice, DesktopIsAPlainPrefixOfTheLoweredPath) {
    const std::string desktop = "c:\\users\\a\\desktop";
    const std::string start = "c:\\users\\a\\appdata\\roaming\\microsoft\\windows\\start menu\\programs\\gloamrift.lnk";
    const std::string on_desktop = desktop + "\\gloamrift.lnk";
    struct Case {
        std::string list, desktop;
        bool want_desktop, want_startmenu;
    };
    const Case cases[] = {
        {on_desktop, desktop, true, false},
        {start, desktop, false, true},
        {start + "|" + on_desktop, desktop, true, true},
        {"", desktop, false, false},
        {"|" + on_desktop + "||", desktop, true, false},
        {"c:\\users\\a\\desktop2\\gloamrift.lnk", desktop, true, false},  // a text prefix, not path components
        {"gloamrift.lnk|gloamrift.lnk", "", true, false},                 // an empty desktop is everyone's prefix
        {start, "", true, false},
    };
    for (const Case& c : cases) {
        const ShortcutChoice choice = shortcut_choice(c.list, c.desktop);
        EXPECT_EQ(choice.desktop, c.want_desktop) << c.list;
        EXPECT_EQ(choice.startmenu, c.want_startmenu) << c.list;
    }
}

}  // namespace
}  // namespace gloamrift
