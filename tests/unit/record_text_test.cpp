#include "engine/record_text.h"

#include <gtest/gtest.h>

#include "core/win32/registry_text_rule.h"
#include "core/text/text.h"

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

TEST(RegistryText, TextPastANulMakesTheValueAbsent) {
    using namespace std::string_view_literals;
    struct Case {
        std::u16string_view data;  // as read, the NULs at its end removed
        bool multi_string;
        bool stops_early;
    };
    const Case cases[] = {
        {u"C:\\Users\\a\\Documents\\thesis.docx\0x"sv, false, true},
        {u"\0C:\\Games"sv, false, true},
        {u"C:\\Games\\Gloamrift"sv, false, false},
        {u""sv, false, false},
        {u"a\0b"sv, true, false},   // the strings of a multi-string are separated by one NUL
        {u"a\0\0b"sv, true, true},  // an empty string ends the list; "b" lies past its end
        {u"\0a"sv, true, true},
        {u"a"sv, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stops_before_its_end(c.data, c.multi_string), c.stops_early)
            << utf8_from_utf16(c.data) << (c.multi_string ? " (multi)" : "");
    }
}

// Windows folds letter case by the file system's upper-case table; the ASCII letters suffice here.
bool same_name_ignoring_ascii_case(std::wstring_view a, std::wstring_view b) { return equal_ignoring_ascii_case(a, b); }

TEST(ShortcutList, OnlyTheGameShortcutInTheUsersShortcutFoldersMayBeDeleted) {
    const std::vector<std::wstring> folders = {
        L"C:\\Users\\a\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs", L"C:\\Users\\a\\Desktop\\"};
    struct Case {
        std::wstring_view path;
        bool deletable;
    };
    const Case cases[] = {
        {L"C:\\Users\\a\\Desktop\\Gloamrift.lnk", true},
        {L"C:\\Users\\a\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Gloamrift.lnk", true},
        {L"C:/Users/a/Desktop/Gloamrift.lnk", true},
        {L"c:\\USERS\\A\\DESKTOP\\GLOAMRIFT.LNK", true},  // the same file to Windows
        {L"C:\\Users\\a\\Desktop\\.\\Gloamrift.lnk", true},
        // Elsewhere: the user's own files, folders below or above ours, servers.
        {L"C:\\Users\\a\\Documents\\Photos\\Gloamrift.lnk", false},
        {L"C:\\Users\\a\\Desktop\\Photos\\Gloamrift.lnk", false},
        {L"C:\\Users\\a\\Gloamrift.lnk", false},
        {L"C:\\Users\\a\\Desktop\\..\\Documents\\Gloamrift.lnk", false},
        {L"C:\\Users\\a\\Desktop2\\Gloamrift.lnk", false},
        {L"D:\\Users\\a\\Desktop\\Gloamrift.lnk", false},
        {L"\\\\server\\share\\Users\\a\\Desktop\\Gloamrift.lnk", false},
        {L"\\\\?\\C:\\Users\\a\\Desktop\\Gloamrift.lnk", false},
        {L"\\Users\\a\\Desktop\\Gloamrift.lnk", false},
        {L"C:Users\\a\\Desktop\\Gloamrift.lnk", false},
        // In our folder, but not our shortcut.
        {L"C:\\Users\\a\\Desktop\\thesis.docx", false},
        {L"C:\\Users\\a\\Desktop", false},
        {L"C:\\Users\\a\\Desktop\\My Gloamrift.lnk", false},
        {L"C:\\Users\\a\\Desktop\\Gloamrift.lnk.bak", false},
        {L"C:\\Users\\a\\Desktop\\Gloamrift.lnk\\", false},
        {L"C:\\Users\\a\\Desktop\\thesis.docx:Gloamrift.lnk", false},  // a stream of another file
        {L"C:\\Users\\a\\Desktop\\Gloamrift.lnk\\..\\thesis.docx", false},
        {std::wstring_view(L"C:\\Users\\a\\Desktop\\x\0\\Gloamrift.lnk", 35), false},  // cut short at the NUL
        {L"C:\\Users\\a\\Desktop\\Gloamr\u0131ft.lnk", false},                         // a dotless i is not an i
        {L"Gloamrift.lnk", false},  // read against the working folder
        {L"Desktop\\Gloamrift.lnk", false},
        {L"\\\\Gloamrift.lnk", false},  // names a server, not a file
        {L"", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(is_deletable_shortcut(cases[i].path, folders, L"Gloamrift.lnk", same_name_ignoring_ascii_case),
                  cases[i].deletable)
            << "case " << i;
    }
    // Folders the system could not tell (PowerShell missing: empty) or that are not full paths match nothing.
    for (const std::vector<std::wstring>& unknown :
         {std::vector<std::wstring>{L"", L""}, std::vector<std::wstring>{L"Desktop", L"."}}) {
        EXPECT_FALSE(
            is_deletable_shortcut(L"Desktop\\Gloamrift.lnk", unknown, L"Gloamrift.lnk", same_name_ignoring_ascii_case));
        EXPECT_FALSE(
            is_deletable_shortcut(L"C:\\Gloamrift.lnk", unknown, L"Gloamrift.lnk", same_name_ignoring_ascii_case));
    }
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
