// The uninstall as it decides, run against a computer held in memory (fake_machine.h), with a
// recorded installation: what goes in which order, what is logged, and what a game that stays
// keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/product/product_info.h"
#include "engine/install_game.h"
#include "engine/uninstall.h"
#include "fake_machine.h"
#include "setup_log_contract.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;

const std::wstring kFolder = L"D:\\Games\\Gloamrift";
const std::wstring kGame = kFolder + L"\\Gloamrift.exe";
const std::wstring kUninstaller = kFolder + L"\\Uninstall Gloamrift.exe";

// A machine with Gloamrift installed in kFolder with both shortcuts, the player's progress
// saved, and the placed uninstaller running.
struct Installed {
    Installed() {
        EXPECT_TRUE(install_game(machine, kFolder, {true, true}, Pacing::kUnpaced, ignore_progress).ok());
        for (const char* known : {"Programs", "Desktop"}) {
            machine.put_file(machine.known_folders[known] + L"\\Gloamrift.lnk");
        }
        machine.put_file(machine.saved_data + L"\\progress.json");
        machine.running = kUninstaller;
        machine.forget_history();
    }

    Result<std::wstring> uninstall(bool erase_saved_data, Pacing pacing = Pacing::kUnpaced) {
        return run_uninstall(machine, erase_saved_data, pacing, machine.fake_clock().sink());
    }

    std::vector<std::string> removed_log(bool data_removed) const {
        return SetupLogContract::shared().road(
            "uninstall", {{"folder", to_utf8(kFolder)}, {"data_removed", data_removed ? "true" : "false"}});
    }

    FakeMachine machine;
};

TEST(UninstallFlow, StopsTheGameRemovesShortcutsGameAndRecordThenTheFolder) {
    Installed installed;
    FakeMachine& machine = installed.machine;
    const std::wstring programs = machine.known_folders["Programs"] + L"\\Gloamrift.lnk";
    const std::wstring desktop = machine.known_folders["Desktop"] + L"\\Gloamrift.lnk";
    const Result<std::wstring> result = installed.uninstall(false);
    ASSERT_TRUE(result.ok()) << result.message();
    EXPECT_EQ(result.value(), kFolder);

    EXPECT_EQ(machine.effects, (std::vector<std::string>{
                                   "powershell",  // the game, stopped
                                   "delete " + to_utf8(programs),
                                   "delete " + to_utf8(desktop),
                                   "delete " + to_utf8(kGame),
                                   "delete record",
                                   "remove installation folder " + to_utf8(kFolder),
                               }));
    EXPECT_FALSE(machine.exists(kFolder));
    EXPECT_TRUE(machine.file(machine.saved_data + L"\\progress.json"));
    EXPECT_EQ(machine.log_lines(), installed.removed_log(false));
}

TEST(UninstallFlow, ErasingSavedDataRemovesItsFolderBeforeTheRecord) {
    Installed installed;
    ASSERT_TRUE(installed.uninstall(true).ok());
    const std::vector<std::string>& effects = installed.machine.effects;
    const auto erased =
        std::find(effects.begin(), effects.end(), "remove tree " + to_utf8(installed.machine.saved_data));
    ASSERT_NE(erased, effects.end());
    EXPECT_LT(erased, std::find(effects.begin(), effects.end(), "delete record"));
    EXPECT_FALSE(installed.machine.exists(installed.machine.saved_data));
    EXPECT_EQ(installed.machine.log_lines(), installed.removed_log(true));
}

TEST(UninstallFlow, OurLeftoversGoAndTheUsersFilesKeepTheFolder) {
    Installed installed;
    FakeMachine& machine = installed.machine;
    for (const wchar_t* name :
         {L"Gloamrift.exe.new", L"Uninstall Gloamrift.exe.new", L"Uninstall Gloamrift.exe.old", L"notes.txt"}) {
        machine.put_file(kFolder + L"\\" + name);
    }
    ASSERT_TRUE(installed.uninstall(false).ok());
    EXPECT_EQ(machine.files_in(kFolder), std::vector<std::wstring>{L"notes.txt"});
    EXPECT_TRUE(machine.exists(kFolder));
}

TEST(UninstallFlow, AGameThatStaysKeepsTheRecordTheUninstallerAndTheSavedProgress) {
    Installed installed;
    FakeMachine& machine = installed.machine;
    machine.held.insert(L"d:\\games\\gloamrift\\gloamrift.exe");
    const Result<std::wstring> result = installed.uninstall(true);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.message(), "couldn't remove Gloamrift.exe: " + sharing_violation().text());
    EXPECT_TRUE(machine.file(kGame));
    EXPECT_TRUE(machine.file(kUninstaller));
    EXPECT_TRUE(machine.record);
    EXPECT_TRUE(machine.file(machine.saved_data + L"\\progress.json"));
    EXPECT_TRUE(machine.log_lines().empty());
    // No later stage is reported.
    const std::vector<TimelineEvent>& timeline = machine.fake_clock().timeline();
    const auto last_report = std::find_if(timeline.rbegin(), timeline.rend(), [](const TimelineEvent& event) {
        return event.kind == TimelineEvent::Kind::kReport;
    });
    ASSERT_NE(last_report, timeline.rend());
    EXPECT_EQ(last_report->label, "Removing game files");
}

TEST(UninstallFlow, OnlyTheGamesShortcutsInTheUsersShortcutFoldersAreDeleted) {
    Installed installed;
    FakeMachine& machine = installed.machine;
    const std::wstring planted = L"C:\\Users\\Player\\Documents\\Photos\\Gloamrift.lnk";
    const std::wstring programs = machine.known_folders["Programs"] + L"\\GLOAMRIFT.LNK";
    machine.put_file(planted);
    (*machine.record)[L"Shortcuts"] =
        to_utf8(planted) + "|\\\\server\\share\\Gloamrift.lnk||" + to_utf8(programs) + "|";
    ASSERT_TRUE(installed.uninstall(false).ok());
    EXPECT_TRUE(machine.file(planted));
    EXPECT_FALSE(machine.file(programs));
    // The desktop shortcut was not recorded, so it stays.
    EXPECT_TRUE(machine.file(machine.known_folders["Desktop"] + L"\\Gloamrift.lnk"));
}

TEST(UninstallFlow, WithoutARecordOnlyThePlacedUninstallerNamesTheInstallation) {
    struct Case {
        const char* what;
        std::optional<std::wstring> running;
        std::optional<std::wstring> removed;                        // absent: "Gloamrift install not found"
        std::optional<std::string> recorded_folder = std::nullopt;  // absent: no record at all
    };
    const std::wstring downloads = L"C:\\Users\\Player\\Downloads\\";
    const Case cases[] = {
        {"the placed uninstaller", kUninstaller, kFolder},
        {"the placed uninstaller, its name in other letter case", L"D:\\GAMES\\Gloamrift\\uninstall gloamrift.EXE",
         L"D:\\GAMES\\Gloamrift"},
        {"an empty recorded folder", kUninstaller, kFolder, ""},
        {"a relative recorded folder", kUninstaller, kFolder, "relative\\Gloamrift"},
        {"the installer in Downloads", downloads + L"Gloamrift-Setup.exe", std::nullopt},
        {"the installer in Downloads by the copy's name", downloads + L"Gloamrift-Uninstall.exe", std::nullopt},
        {"the installer in Downloads by a near name", downloads + L"Uninstall Gloamrift (1).exe", std::nullopt},
        {"the relocated copy in the temporary folder",
         L"C:\\Users\\Player\\AppData\\Local\\Temp\\Gloamrift-Uninstall.exe", std::nullopt},
        {"a copy by the uninstaller's name in the temporary folder",
         L"C:\\Users\\Player\\AppData\\Local\\Temp\\Uninstall Gloamrift.exe", std::nullopt},
        {"a program whose path cannot be told", std::nullopt, std::nullopt},
    };
    // A record that names shortcuts but no folder is none either, and its shortcuts stay.
    for (const bool shortcuts_recorded : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shortcuts_recorded ? ", shortcuts recorded" : ""));
            Installed installed;
            FakeMachine& machine = installed.machine;
            const std::wstring desktop = machine.known_folders["Desktop"] + L"\\Gloamrift.lnk";
            machine.record.reset();
            if (c.recorded_folder || shortcuts_recorded) machine.record.emplace();
            if (c.recorded_folder) (*machine.record)[L"InstallLocation"] = *c.recorded_folder;
            if (shortcuts_recorded) (*machine.record)[L"Shortcuts"] = to_utf8(desktop);
            machine.running = c.running;
            const Result<std::wstring> result = installed.uninstall(false);
            if (c.removed) {
                ASSERT_TRUE(result.ok()) << result.message();
                EXPECT_EQ(result.value(), *c.removed);
                EXPECT_FALSE(machine.file(kGame));
            } else {
                ASSERT_FALSE(result.ok());
                EXPECT_EQ(result.message(), "Gloamrift install not found");
                EXPECT_TRUE(machine.effects.empty());
                EXPECT_TRUE(machine.file(kGame));
                EXPECT_TRUE(machine.file(desktop));
            }
        }
    }
}

TEST(UninstallFlow, UnpacedTheOneSleepIsAfterStoppingTheGame) {
    Installed installed;
    ASSERT_TRUE(installed.uninstall(false).ok());
    EXPECT_EQ(installed.machine.fake_clock().timeline(),
              (std::vector{
                  report_at(milliseconds(0), 10, "Closing Gloamrift"),
                  sleep_at(milliseconds(0), milliseconds(400)),
                  report_at(milliseconds(400), 35, "Removing shortcuts"),
                  report_at(milliseconds(400), 60, "Removing game files"),
                  report_at(milliseconds(400), 90, "Unregistering"),
                  report_at(milliseconds(400), 100, "Gloamrift has been removed"),
              }));
}

TEST(UninstallFlow, PacedRunWithErasingPausesAfterEachStage) {
    Installed installed;
    ASSERT_TRUE(installed.uninstall(true, Pacing::kPaced).ok());
    // Stopping the game sleeps 0.4 s of its own before the first stage's pause.
    EXPECT_EQ(installed.machine.fake_clock().timeline(),
              (std::vector{
                  report_at(milliseconds(0), 10, "Closing Gloamrift"),
                  sleep_at(milliseconds(0), milliseconds(400)),
                  sleep_at(milliseconds(400), milliseconds(900)),
                  report_at(milliseconds(900), 35, "Removing shortcuts"),
                  sleep_at(milliseconds(900), milliseconds(1400)),
                  report_at(milliseconds(1400), 60, "Removing game files"),
                  sleep_at(milliseconds(1400), milliseconds(1900)),
                  report_at(milliseconds(1900), 75, "Erasing saved progress"),
                  sleep_at(milliseconds(1900), milliseconds(2300)),
                  report_at(milliseconds(2300), 90, "Unregistering"),
                  sleep_at(milliseconds(2300), milliseconds(2700)),
                  report_at(milliseconds(2700), 100, "Gloamrift has been removed"),
              }));
}

}  // namespace
}  // namespace gloamrift
