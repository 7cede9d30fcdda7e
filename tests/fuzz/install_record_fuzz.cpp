// The readers of the installation record's texts, over any value data and any shortcut list.
// The input is read with FuzzedDataProvider: whether the value is a multi-string, the value's
// bytes (UTF-16, an odd last byte dropped as the registry read drops it), the lowered
// shortcut list, and the lowered desktop folder.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths/path_join.h"
#include "core/paths/path_rules.h"
#include "core/win32/registry_text_rule.h"
#include "core/text/text.h"
#include "engine/record_text.h"
#include "fuzz_check.h"

namespace gloamrift {
namespace {

// The code units of UTF-8 text as UTF-16, one wide character each, as Windows would see them.
std::wstring wide(std::string_view text) {
    const std::u16string units = utf16_from_utf8(text);
    return std::wstring(units.begin(), units.end());
}

bool same_name_ignoring_ascii_case(std::wstring_view a, std::wstring_view b) { return equal_ignoring_ascii_case(a, b); }

bool has_lone_surrogate(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xDC00 && unit <= 0xDFFF) return true;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return true;
            ++i;
        }
    }
    return false;
}

void check_registry_text(std::u16string_view data, bool multi_string) {
    std::u16string_view trimmed = data;
    while (!trimmed.empty() && trimmed.back() == u'\0') trimmed.remove_suffix(1);
    // A text that the reader accepts is the whole value: no NUL is left for a file call to stop at.
    if (!stops_before_its_end(trimmed, multi_string)) {
        expect(registry_text(data, multi_string).find('\0') == std::string::npos, "an accepted text holds no NUL");
    }
    const std::string text = registry_text(data, multi_string);
    expect(is_well_formed_utf8(text), "a recorded text reads as well-formed UTF-8");
    expect(!text.ends_with('\0'), "trailing NULs are dropped");
    if (multi_string) expect(text.find('\0') == std::string::npos, "a multi-string has no NUL left");
    if (has_lone_surrogate(data)) return;
    // Well-formed data reads back unchanged, but for the dropped NULs and the joined strings.
    std::u16string expected(data);
    while (!expected.empty() && expected.back() == u'\0') expected.pop_back();
    if (multi_string) std::replace(expected.begin(), expected.end(), u'\0', u'\n');
    expect(utf16_from_utf8(text) == expected, "well-formed data reads back unchanged");
}

void check_shortcut_list(std::string_view list, std::string_view desktop) {
    const std::vector<std::string_view> pieces = split_shortcut_list(list);
    std::string joined;
    const char* previous_end = list.data();
    for (const std::string_view piece : pieces) {
        expect(!piece.empty() && piece.find('|') == std::string_view::npos, "a piece is a non-empty path");
        expect(piece.data() >= previous_end && piece.data() + piece.size() <= list.data() + list.size(),
               "the pieces lie in the list, in order");
        previous_end = piece.data() + piece.size();
        if (!joined.empty()) joined += '|';
        joined += piece;
    }
    // The list with its separators collapsed: every non-separator byte is in exactly one piece.
    std::string collapsed;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != '|') {
            if (!collapsed.empty() && list[i - 1] == '|') collapsed += '|';
            collapsed += list[i];
        }
    }
    expect(joined == collapsed, "the pieces are the list without empty pieces");

    // The shortcut folders as the system would report them: a fixed one, and the fuzzed desktop.
    const std::vector<std::wstring> folders = {L"C:\\Users\\a\\Desktop", wide(desktop)};
    for (const std::string_view piece : pieces) {
        const std::wstring path = wide(piece);
        if (!is_deletable_shortcut(path, folders, L"Gloamrift.lnk", same_name_ignoring_ascii_case)) continue;
        expect(is_absolute_folder(std::wstring_view(path)) && path.find(L'\0') == std::wstring::npos,
               "only a full path is deleted");
        expect(
            equal_ignoring_ascii_case(last_component(std::wstring_view(path)), std::wstring_view(L"Gloamrift.lnk")) &&
                path.ends_with(last_component(std::wstring_view(path))),
            "only the game's shortcut is deleted");
        expect(std::any_of(folders.begin(), folders.end(),
                           [&](const std::wstring& folder) {
                               return same_path_components(parent_folder(std::wstring_view(path)),
                                                           std::wstring_view(folder), same_name_ignoring_ascii_case);
                           }),
               "only a shortcut directly in one of the user's shortcut folders is deleted");
    }

    const ShortcutChoice choice = shortcut_choice(list, desktop);
    const bool any_on_desktop =
        std::any_of(pieces.begin(), pieces.end(), [&](auto p) { return p.starts_with(desktop); });
    const bool any_elsewhere =
        std::any_of(pieces.begin(), pieces.end(), [&](auto p) { return !p.starts_with(desktop); });
    expect(choice.desktop == any_on_desktop && choice.startmenu == any_elsewhere, "each piece decides one shortcut");
}

}  // namespace
}  // namespace gloamrift

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gloamrift;
    FuzzedDataProvider input(data, size);
    const bool multi_string = input.ConsumeBool();
    const std::string bytes = input.ConsumeRandomLengthString();
    std::u16string value(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < value.size(); ++i) {
        value[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    check_registry_text(value, multi_string);
    const std::string list = input.ConsumeRandomLengthString();
    const std::string desktop = input.ConsumeRemainingBytesAsString();
    check_shortcut_list(list, desktop);
    return 0;
}
