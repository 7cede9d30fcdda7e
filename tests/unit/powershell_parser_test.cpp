// The PowerShell stand-in's reader: single-quoted strings by PowerShell's rule, the fixed
// argument list, and the three scripts, with everything else refused.
#include "script_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gloamrift::standin {
namespace {

// The installer's shortcut script with the paths already quoted.
std::string shortcut_script(const std::string& lnk, const std::string& target, const std::string& dir,
                            const std::string& icon, const std::string& description = "Gloamrift") {
    return "$s=(New-Object -ComObject WScript.Shell).CreateShortcut('" + lnk + "');$s.TargetPath='" + target +
           "';$s.WorkingDirectory='" + dir + "';$s.IconLocation='" + icon + "';$s.Description='" + description +
           "';$s.Save()";
}

std::string stop_script(const std::string& exe_path) {
    return "Get-Process -Name Gloamrift -EA SilentlyContinue | Where-Object { $_.Path -eq '" + exe_path +
           "' } | Stop-Process -Force";
}

TEST(PowerShellQuotedString, ReadsByPowerShellsRule) {
    struct Case {
        std::string text;
        std::string value;
        std::size_t length;
    };
    const Case cases[] = {
        {"'plain' rest", "plain", 7},
        {"''", "", 2},
        {"'Bob''s'", "Bob's", 8},
        {"'Gloam\u2019\u2019rift'", "Gloam\u2019rift", 17},
        // Any two quote characters in a row stand for the second one.
        {"'a'\u2018b'", "a\u2018b", 8},
        {"'a\u201a'b'", "a'b", 8},
        // Any of the five opens and closes the string.
        {"\u2018x\u2019;", "x", 7},
        {"\u201bx\u201a", "x", 7},
        {"'x\u201b", "x", 5},
        // Nothing else is special: no expansion, no escapes.
        {"'$env:TEMP `n \"q\" \\'", "$env:TEMP `n \"q\" \\", 20},
    };
    for (const Case& c : cases) {
        auto quoted = read_single_quoted(c.text);
        ASSERT_TRUE(quoted) << c.text;
        EXPECT_EQ(quoted->value, c.value) << c.text;
        EXPECT_EQ(quoted->length, c.length) << c.text;
    }
}

TEST(PowerShellQuotedString, RefusesWhatIsNotAClosedString) {
    for (std::string text : {"", "x'a'", "\"a\"", "'open", "'Bob''", "'a\u2019\u2019",
                             "\xe2\x80\x9c"
                             "a\xe2\x80\x9d"})
        EXPECT_FALSE(read_single_quoted(text)) << text;
}

TEST(PowerShellIconLocation, SplitsAWholeNumberAfterTheLastComma) {
    struct Case {
        std::string location;
        std::string path;
        int index;
    };
    const Case cases[] = {
        {"C:\\Games\\Gloamrift.exe,0", "C:\\Games\\Gloamrift.exe", 0},
        {"C:\\a,b\\Gloamrift.exe,12", "C:\\a,b\\Gloamrift.exe", 12},
        {"shell32.dll,-3", "shell32.dll", -3},
        {"C:\\Games\\Gloamrift.exe", "C:\\Games\\Gloamrift.exe", 0},
        {"C:\\a,b\\Gloamrift.exe", "C:\\a,b\\Gloamrift.exe", 0},
        {"x.exe,", "x.exe,", 0},
        {"x.exe,1a", "x.exe,1a", 0},
        {"x.exe,99999999999", "x.exe,99999999999", 0},
    };
    for (const Case& c : cases) {
        auto [path, index] = split_icon_location(c.location);
        EXPECT_EQ(path, c.path) << c.location;
        EXPECT_EQ(index, c.index) << c.location;
    }
}

TEST(PowerShellArguments, AcceptOnlyTheFixedListAndOneScript) {
    using Args = std::vector<std::string>;
    const Args fixed = {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command"};
    Args good = fixed;
    good.push_back("[Environment]::GetFolderPath('Desktop')");
    EXPECT_EQ(script_from_arguments(good), good.back());

    Args empty_script = fixed;
    empty_script.push_back("");
    EXPECT_EQ(script_from_arguments(empty_script), "");

    Args split_script = good;
    split_script.push_back("; Remove-Item x");
    Args no_script = fixed;
    Args wrong_case = good;
    wrong_case[4] = "-command";
    Args reordered = good;
    std::swap(reordered[0], reordered[1]);
    Args file_instead = good;
    file_instead[4] = "-File";
    for (const Args& args : {split_script, no_script, wrong_case, reordered, file_instead, Args{}})
        EXPECT_FALSE(script_from_arguments(args)) << args.size();
}

TEST(PowerShellScripts, KnownFolderQueryGivesTheName) {
    auto parsed = parse_script("[Environment]::GetFolderPath('Programs')");
    ASSERT_TRUE(std::holds_alternative<KnownFolderQuery>(parsed));
    EXPECT_EQ(std::get<KnownFolderQuery>(parsed).folder_name, "Programs");
}

TEST(PowerShellScripts, ShortcutScriptGivesEveryPropertyUnquoted) {
    const std::string dir = "C:\\Games\\Bob''s Gloam\u2019\u2019rift";
    auto parsed = parse_script(shortcut_script(dir + "\\Gloamrift.lnk", dir + "\\Gloamrift.exe", dir,
                                               dir + "\\Gloamrift.exe,0", "It''s \"Gloamrift\""));
    ASSERT_TRUE(std::holds_alternative<ShortcutScript>(parsed)) << std::get<ScriptError>(parsed).message;
    const std::string plain = "C:\\Games\\Bob's Gloam\u2019rift";
    ShortcutScript expected{plain + "\\Gloamrift.lnk", plain + "\\Gloamrift.exe", plain, plain + "\\Gloamrift.exe", 0,
                            "It's \"Gloamrift\""};
    EXPECT_EQ(std::get<ShortcutScript>(parsed), expected);
}

TEST(PowerShellScripts, StopScriptGivesNameAndPath) {
    auto parsed = parse_script(stop_script("C:\\Games\\Kit''s Gloamrift\\Gloamrift.exe"));
    ASSERT_TRUE(std::holds_alternative<StopScript>(parsed)) << std::get<ScriptError>(parsed).message;
    EXPECT_EQ(std::get<StopScript>(parsed).process_name, "Gloamrift");
    EXPECT_EQ(std::get<StopScript>(parsed).exe_path, "C:\\Games\\Kit's Gloamrift\\Gloamrift.exe");

    auto other_name = parse_script(
        "Get-Process -Name Game_2.x -EA SilentlyContinue | Where-Object { $_.Path -eq "
        "'C:\\g.exe' } | Stop-Process -Force");
    ASSERT_TRUE(std::holds_alternative<StopScript>(other_name));
    EXPECT_EQ(std::get<StopScript>(other_name).process_name, "Game_2.x");
}

TEST(PowerShellScripts, Utf8OutputStatementIsTakenOnlyAtTheStart) {
    constexpr std::string_view kStatement = "[Console]::OutputEncoding=[Text.UTF8Encoding]::new($false);";
    const std::string query = "[Environment]::GetFolderPath('Desktop')";
    struct Case {
        std::string script;
        bool utf8;
        std::string rest;
    };
    const Case cases[] = {
        {std::string(kStatement) + query, true, query},
        {query, false, query},
        {std::string(kStatement), true, ""},
        // Anything else stays in the script, which then is not understood.
        {"[Console]::OutputEncoding=[Text.Encoding]::UTF8;" + query, false,
         "[Console]::OutputEncoding=[Text.Encoding]::UTF8;" + query},
        {" " + std::string(kStatement) + query, false, " " + std::string(kStatement) + query},
    };
    for (const Case& c : cases) {
        const OutputEncodingChoice choice = take_output_encoding(c.script);
        EXPECT_EQ(choice.utf8, c.utf8) << c.script;
        EXPECT_EQ(choice.rest, c.rest) << c.script;
    }
    EXPECT_TRUE(std::holds_alternative<ScriptError>(parse_script(take_output_encoding(cases[3].script).rest)));
}

// A folder name with a quote that was not doubled must end up as an error, never as
// a script that does something else.
TEST(PowerShellScripts, RefuseEverythingElse) {
    const std::string lnk = "C:\\G\\Gloamrift.lnk", exe = "C:\\G\\Gloamrift.exe";
    const std::string refused[] = {
        "",
        "Write-Output hi",
        " [Environment]::GetFolderPath('Desktop')",
        "[Environment]::GetFolderPath('Desktop') ",
        "[Environment]::GetFolderPath('Desktop');Remove-Item C:\\x",
        "[Environment]::GetFolderPath(\"Desktop\")",
        "[Environment]::GetFolderPath('Desktop'",
        "[Environment]::GetFolderPath('Desktop)",
        // A path quoted by doubling only U+0027: the right single quotation mark ends it.
        shortcut_script("C:\\It\u2019s\\Gloamrift.lnk", exe, "C:\\G", exe + ",0"),
        // A path not quoted at all, carrying a statement of its own.
        shortcut_script("C:\\G\\x');New-Item -ItemType File -Path ('C:\\G\\pwned.txt", exe, "C:\\G", exe + ",0"),
        shortcut_script(lnk, exe, "C:\\G", exe + ",0") + ";Remove-Item C:\\G",
        shortcut_script(lnk, exe, "C:\\G", exe + ",0") + ";",
        shortcut_script(lnk, exe, "C:\\G';$s.Arguments='--evil", exe + ",0"),
        shortcut_script(lnk, exe, "C:\\G", exe + ",0", "Gloamrift'+'x"),
        stop_script("C:\\G\\Gloamrift.exe' -or $true -or $_.Path -eq 'x"),
        stop_script("C:\\G\\Gloamrift.exe") + "; Stop-Computer",
        stop_script("C:\\Kit\u2018s\\Gloamrift.exe"),
        "Get-Process -Name Gloam* -EA SilentlyContinue | Where-Object { $_.Path -eq 'C:\\G\\Gloamrift.exe' } | "
        "Stop-Process -Force",
        "Get-Process -Name -Id -EA SilentlyContinue | Where-Object { $_.Path -eq 'C:\\G\\Gloamrift.exe' } | "
        "Stop-Process -Force",
        "Get-Process -Name Gloamrift -EA SilentlyContinue | Stop-Process -Force",
    };
    for (const std::string& script : refused) {
        auto parsed = parse_script(script);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << script;
        EXPECT_FALSE(std::get<ScriptError>(parsed).message.empty()) << script;
    }
}

}  // namespace
}  // namespace gloamrift::standin
