// The silent roads over the in-memory machine: which folder and shortcuts the switches choose,
// the exit code, and what a failure leaves in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/silent_run.h"
#include "core/arguments/exit_code.h"
#include "core/product/product_info.h"
#include "fake_machine.h"
#include "setup_log_contract.h"

namespace gloamrift {
namespace {

const std::wstring kDefault = L"C:\\Users\\Player\\AppData\\Local\\Programs\\Gloamrift";

int silent_install(FakeMachine& machine, std::vector<std::string> switches) {
    switches.insert(switches.begin(), "C:\\Users\\Player\\Downloads\\Gloamrift-Setup.exe");
    return run_silent_install(machine, switches);
}

std::string recorded(FakeMachine& machine, const wchar_t* name) {
    return std::get<std::string>(machine.record->at(name));
}

std::string shortcut(FakeMachine& machine, const char* known) {
    return to_utf8(machine.known_folders[known]) + "\\Gloamrift.lnk";
}

TEST(SilentRoads, TheSwitchesChooseTheFolderAndTheShortcuts) {
    struct Case {
        std::vector<std::string> switches;
        std::wstring folder;
        std::vector<const char*> shortcuts;
    };
    const Case cases[] = {
        {{"/S"}, kDefault, {"Programs", "Desktop"}},
        {{"/S", "/D=\"C:\\My Games\\Quoted Gloamrift\""}, L"C:\\My Games\\Quoted Gloamrift", {"Programs", "Desktop"}},
        {{"--silent", "--dir=E:\\Spiele\\Gloamrift", "--no-desktop"}, L"E:\\Spiele\\Gloamrift", {"Programs"}},
        {{"/S", "--dir=C:\\Dir Loses", "/D=C:\\D Wins"}, L"C:\\D Wins", {"Programs", "Desktop"}},
        {{"/S", "/D=C:\\First", "/D=C:\\Second"}, L"C:\\First", {"Programs", "Desktop"}},
        {{"/S", "/d=C:\\Lower Case"}, kDefault, {"Programs", "Desktop"}},
        // An update without an installation: the default folder, and the shortcuts it recorded: none.
        {{"/S", "/UPDATE"}, kDefault, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches.back());
        FakeMachine machine;
        EXPECT_EQ(silent_install(machine, c.switches), exit_code::kSuccess);
        EXPECT_EQ(recorded(machine, L"InstallLocation"), to_utf8(c.folder));
        std::string list;
        for (const char* known : c.shortcuts) list += (list.empty() ? "" : "|") + shortcut(machine, known);
        EXPECT_EQ(recorded(machine, L"Shortcuts"), list);
        EXPECT_EQ(machine.log_lines(),
                  SetupLogContract::shared().road(
                      "install", {{"version", std::string(product::kVersion)}, {"folder", to_utf8(c.folder)}}));
    }
}

TEST(SilentRoads, AnUpdateGoesWhereTheRecordSaysWithTheShortcutsItMadeAndMayLaunch) {
    FakeMachine machine;
    ASSERT_EQ(silent_install(machine, {"/S", "/D=D:\\Games\\Gloamrift", "--no-desktop"}), exit_code::kSuccess);
    machine.forget_history();
    EXPECT_EQ(silent_install(machine, {"/S", "/UPDATE", "/R"}), exit_code::kSuccess);
    EXPECT_EQ(recorded(machine, L"InstallLocation"), "D:\\Games\\Gloamrift");
    EXPECT_EQ(recorded(machine, L"Shortcuts"), shortcut(machine, "Programs"));
    EXPECT_EQ(machine.effects.back(), "launch D:\\Games\\Gloamrift");
}

TEST(SilentRoads, AFailureIsLoggedAndEndsWithItsExitCode) {
    FakeMachine machine;
    machine.folder_error = sharing_violation();
    EXPECT_EQ(silent_install(machine, {"/S", "/R"}), exit_code::kInstallFailed);
    const std::string message = "Couldn't create " + to_utf8(kDefault) + ": " + sharing_violation().text();
    EXPECT_EQ(machine.log_lines(), std::vector{SetupLogContract::shared().line("failure", {{"message", message}})});
    EXPECT_EQ(std::count(machine.effects.begin(), machine.effects.end(), "launch " + to_utf8(kDefault)), 0);

    FakeMachine nothing_installed;
    EXPECT_EQ(run_silent_uninstall(nothing_installed,
                                   {"C:\\Users\\Player\\Downloads\\Gloamrift-Setup.exe", "/S", "--uninstall"}),
              exit_code::kUninstallFailed);
    EXPECT_EQ(nothing_installed.log_lines(),
              std::vector{SetupLogContract::shared().line("failure", {{"message", "Gloamrift install not found"}})});
}

TEST(SilentRoads, UninstallRemovesTheDataOnlyWhenAsked) {
    for (const bool remove_data : {false, true}) {
        FakeMachine machine;
        ASSERT_EQ(silent_install(machine, {"/S"}), exit_code::kSuccess);
        machine.put_file(machine.saved_data + L"\\progress.json");
        machine.forget_history();
        std::vector<std::string> args = {"C:\\Users\\Player\\Downloads\\Gloamrift-Setup.exe", "/S", "--uninstall"};
        if (remove_data) args.push_back("--remove-data");
        EXPECT_EQ(run_silent_uninstall(machine, args), exit_code::kSuccess);
        EXPECT_EQ(machine.exists(machine.saved_data), !remove_data);
        EXPECT_EQ(machine.log_lines(),
                  SetupLogContract::shared().road(
                      "uninstall", {{"folder", to_utf8(kDefault)}, {"data_removed", remove_data ? "true" : "false"}}));
    }
}

}  // namespace
}  // namespace gloamrift
