#include "engine/ps_quote.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/powershell_scripts.h"

namespace gloamrift {
namespace {

// PowerShell's reading of a single-quoted string: any of ' ‘ ’ ‚ ‛ opens and closes it, and
// two of them in a row stand for the second one. Returns the value and what follows the
// closing quote; nullopt when the string never closes.
struct Read {
    std::string value;
    std::string_view rest;
};

size_t quote_at(std::string_view text) {
    if (text.starts_with('\'')) return 1;
    for (const std::string_view quote : {"\u2018", "\u2019", "\u201A", "\u201B"}) {
        if (text.starts_with(quote)) return quote.size();
    }
    return 0;
}

std::optional<Read> read_single_quoted(std::string_view text) {
    size_t i = quote_at(text);
    if (!i) return std::nullopt;
    std::string value;
    while (i < text.size()) {
        if (const size_t quote = quote_at(text.substr(i))) {
            const size_t second = quote_at(text.substr(i + quote));
            if (!second) return Read{value, text.substr(i + quote)};
            value += text.substr(i + quote, second);
            i += quote + second;
        } else {
            value += text[i++];
        }
    }
    return std::nullopt;
}

TEST(PsQuote, DoublesEachOfTheFiveSingleQuotesAsItself) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"C:\\Games\\Gloamrift", "C:\\Games\\Gloamrift"},
        {"Bob's", "Bob''s"},
        {"Bob\u2019s", "Bob\u2019\u2019s"},
        {"\u2018\u201A\u201B", "\u2018\u2018\u201A\u201A\u201B\u201B"},
        {"''", "''''"},
        // Double quotes, backtick, $ and the neighbours U+2017 and U+201C are not special
        // inside single quotes.
        {"\"`$x\u2017\u201C\u201D", "\"`$x\u2017\u201C\u201D"},
    };
    for (const Case& c : cases) EXPECT_EQ(ps_quote(c.in), c.out) << c.in;
}

TEST(PsQuote, PowerShellReadsTheQuotedTextBackWhole) {
    const std::string texts[] = {
        "C:\\Games\\Bob's Gloamrift", "C:\\Games\\Bob\u2019s Gloamrift", "'; Remove-Item C:\\ -Recurse; '",
        "\u2019; calc; \u2018",       "a\u201A'\u201B\u2018b'",          "\u00e9\U0001F0CF ' \u2019",
    };
    for (const std::string& text : texts) {
        const std::string script = std::string("'").append(ps_quote(text)).append("'; after");
        const auto read = read_single_quoted(script);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->value, text);
        EXPECT_EQ(read->rest, "; after") << text;
    }
}

TEST(PowerShellScripts, ExactTextsWithQuotedPaths) {
    EXPECT_EQ(known_folder_script("Programs"), "[Environment]::GetFolderPath('Programs')");
    EXPECT_EQ(
        shortcut_script("C:\\Desk\\Gloamrift.lnk", "C:\\Games\\Bob's\u2019 G\\Gloamrift.exe",
                        "C:\\Games\\Bob's\u2019 G", "Gloamrift"),
        "$s=(New-Object -ComObject WScript.Shell).CreateShortcut('C:\\Desk\\Gloamrift.lnk');"
        "$s.TargetPath='C:\\Games\\Bob''s\u2019\u2019 G\\Gloamrift.exe';"
        "$s.WorkingDirectory='C:\\Games\\Bob''s\u2019\u2019 G';"
        "$s.IconLocation='C:\\Games\\Bob''s\u2019\u2019 G\\Gloamrift.exe,0';$s.Description='Gloamrift';$s.Save()");
    EXPECT_EQ(stop_script("Gloamrift", "C:\\Games\\Kit's Gloamrift\\Gloamrift.exe"),
              "Get-Process -Name Gloamrift -EA SilentlyContinue | Where-Object { $_.Path -eq "
              "'C:\\Games\\Kit''s Gloamrift\\Gloamrift.exe' } | Stop-Process -Force");
}

}  // namespace
}  // namespace gloamrift
