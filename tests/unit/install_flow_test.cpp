// The install as it decides, run against a computer held in memory (fake_machine.h): what it
// does in which order, what it records and logs, and what each failure leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/product/product_info.h"
#include "engine/install_game.h"
#include "engine/install_progress.h"
#include "engine/install_record.h"
#include "engine/powershell_scripts.h"
#include "fake_machine.h"
#include "setup_log_contract.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;

const std::wstring kFolder = L"C:\\Games\\Gloamrift";
const std::wstring kGame = kFolder + L"\\Gloamrift.exe";
const std::wstring kStaging = kFolder + L"\\Gloamrift.exe.new";
const std::wstring kUninstaller = kFolder + L"\\Uninstall Gloamrift.exe";
const std::wstring kUninstallerStaging = kFolder + L"\\Uninstall Gloamrift.exe.new";

Status install(FakeMachine& machine, const std::wstring& target = kFolder, ShortcutChoice shortcuts = {true, true},
               Pacing pacing = Pacing::kUnpaced) {
    return install_game(machine, target, shortcuts, pacing, ignore_progress);
}

std::vector<std::string> installed_log(const std::wstring& folder) {
    return SetupLogContract::shared().road("install",
                                           {{"version", std::string(product::kVersion)}, {"folder", to_utf8(folder)}});
}

TEST(InstallFlow, FreshInstallPlacesBothFilesThenShortcutsThenTheRecord) {
    FakeMachine machine;
    ASSERT_TRUE(install(machine).ok());

    const std::string folder = to_utf8(kFolder);
    EXPECT_EQ(machine.effects, (std::vector<std::string>{
                                   "create folder " + folder,
                                   "powershell",  // the game, stopped
                                   "stage " + to_utf8(kStaging),
                                   "place " + to_utf8(kStaging) + " as " + to_utf8(kGame),
                                   "stage " + to_utf8(kUninstallerStaging),
                                   "place " + to_utf8(kUninstallerStaging) + " as " + to_utf8(kUninstaller),
                                   "powershell",  // the Start-menu shortcut
                                   "powershell",  // the desktop shortcut
                                   "write record",
                               }));
    EXPECT_EQ(machine.file(kGame), machine.installer_file().game());
    EXPECT_EQ(machine.file(kUninstaller), machine.installer_file().whole_file());
    EXPECT_FALSE(machine.file(kStaging));
    EXPECT_FALSE(machine.file(kUninstallerStaging));

    const std::wstring programs = machine.known_folders["Programs"] + L"\\Gloamrift.lnk";
    const std::wstring desktop = machine.known_folders["Desktop"] + L"\\Gloamrift.lnk";
    EXPECT_EQ(machine.scripts, (std::vector<std::string>{
                                   stop_script("Gloamrift", to_utf8(kGame)),
                                   known_folder_script("Programs"),
                                   shortcut_script(to_utf8(programs), to_utf8(kGame), folder, "Gloamrift"),
                                   known_folder_script("Desktop"),
                                   shortcut_script(to_utf8(desktop), to_utf8(kGame), folder, "Gloamrift"),
                               }));

    using Value = std::variant<std::string, uint32_t>;
    const std::string uninstall = "\"" + to_utf8(kUninstaller) + "\" --uninstall";
    EXPECT_EQ(machine.record, (std::map<std::wstring, Value>{
                                  {L"DisplayName", "Gloamrift"},
                                  {L"DisplayVersion", std::string(product::kVersion)},
                                  {L"Publisher", "Kestrune"},
                                  {L"URLInfoAbout", "https://kestrune.com"},
                                  {L"DisplayIcon", to_utf8(kGame) + ",0"},
                                  {L"InstallLocation", folder},
                                  {L"UninstallString", uninstall},
                                  {L"QuietUninstallString", uninstall + " /S"},
                                  {L"Shortcuts", to_utf8(programs) + "|" + to_utf8(desktop)},
                                  {L"NoModify", 1u},
                                  {L"NoRepair", 1u},
                                  {L"EstimatedSize", product::kEstimatedSizeKib},
                              }));
    EXPECT_EQ(machine.log_lines(), installed_log(kFolder));
    // Read back, the record is this installation, with the shortcuts it made.
    const std::optional<ExistingInstall> existing = find_existing_install(machine);
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->folder, kFolder);
    EXPECT_EQ(existing->version, product::kVersion);
    const ShortcutChoice choice = read_shortcut_choice(machine);
    EXPECT_TRUE(choice.desktop && choice.startmenu);
}

TEST(InstallFlow, UpdateReplacesBothFilesDropsStrayStagingFilesAndKeepsTheUsersFiles) {
    FakeMachine machine;
    machine.put_file(kGame, {5, 5});
    machine.put_file(kUninstaller, {6, 6});
    machine.put_file(kStaging, {7, 7});  // left by a run that was killed
    machine.put_file(kFolder + L"\\notes.txt", {8, 8});
    ASSERT_TRUE(install(machine, kFolder, {.desktop = false, .startmenu = true}).ok());

    EXPECT_EQ(machine.file(kGame), machine.installer_file().game());
    EXPECT_EQ(machine.file(kUninstaller), machine.installer_file().whole_file());
    EXPECT_EQ(machine.file(kFolder + L"\\notes.txt"), (FakeFile{8, 8}));
    EXPECT_EQ(std::count(machine.effects.begin(), machine.effects.end(), "delete " + to_utf8(kStaging)), 1);
    EXPECT_EQ(std::get<std::string>(machine.record->at(L"Shortcuts")),
              to_utf8(machine.known_folders["Programs"]) + "\\Gloamrift.lnk");
}

TEST(InstallFlow, ARelativeFolderIsResolvedOnceForEverythingThatNamesIt) {
    FakeMachine machine;
    machine.working_folder = L"D:\\Work";
    ASSERT_TRUE(install(machine, L"Games\\Gloamrift", {}).ok());
    EXPECT_TRUE(machine.file(L"D:\\Work\\Games\\Gloamrift\\Gloamrift.exe"));
    EXPECT_EQ(std::get<std::string>(machine.record->at(L"InstallLocation")), "D:\\Work\\Games\\Gloamrift");
    EXPECT_EQ(machine.log_lines(), installed_log(L"D:\\Work\\Games\\Gloamrift"));
}

TEST(InstallFlow, RunFromTheUninstallerItselfCopiesNothingOverIt) {
    FakeMachine machine(kUninstaller);
    machine.put_file(kUninstaller, {6, 6});
    ASSERT_TRUE(install(machine).ok());
    EXPECT_EQ(machine.file(kUninstaller), (FakeFile{6, 6}));
    EXPECT_EQ(std::count(machine.effects.begin(), machine.effects.end(), "stage " + to_utf8(kUninstallerStaging)), 0);
}

TEST(InstallFlow, AFailedUninstallerCopyIsLoggedAndTheInstallGoesOn) {
    FakeMachine machine;
    machine.put_file(kUninstaller, {6, 6});
    machine.refused_targets.insert(L"c:\\games\\gloamrift\\uninstall gloamrift.exe");
    ASSERT_TRUE(install(machine).ok());
    EXPECT_EQ(machine.file(kUninstaller), (FakeFile{6, 6}));
    EXPECT_FALSE(machine.file(kUninstallerStaging));
    std::vector<std::string> expected = {
        SetupLogContract::shared().line("uninstaller copy failed", {{"message", sharing_violation().text()}})};
    for (std::string& line : installed_log(kFolder)) expected.push_back(std::move(line));
    EXPECT_EQ(machine.log_lines(), expected);
}

// Each failure ends the install with its message, logs nothing of its own (the caller does),
// writes no record and leaves an earlier game whole.
TEST(InstallFlow, EachFailureEndsTheRunWithItsMessageAndLeavesTheOldGameWhole) {
    const std::string folder = to_utf8(kFolder);
    const std::string long_folder = "C:\\" + std::string(240, 'x');
    struct Case {
        const char* what;
        std::function<void(FakeMachine&)> arrange;
        std::string message;
        std::string last_effect;  // empty: nothing was done at all
        std::wstring target = kFolder;
    };
    const Case cases[] = {
        {"the folder cannot be made", [](FakeMachine& m) { m.folder_error = sharing_violation(); },
         "Couldn't create " + folder + ": " + sharing_violation().text(), "create folder " + folder},
        {"the drive is too full: the game is not even stopped",
         [](FakeMachine& m) { m.space = VolumeSpace{.volume = L"C:\\", .free_bytes = 1048576}; },
         "Couldn't install to " + folder +
             ": there isn't enough space on C:. Gloamrift needs 6.5 MB there and 1 MB "
             "is free. Free some space or choose another folder.",
         "create folder " + folder},
        {"the folder is past the path limit", [](FakeMachine&) {},
         "Couldn't install to " + long_folder + ": the path is too long for Windows. " + long_folder +
             "\\Uninstall Gloamrift.exe.new would have 271 characters, and Windows allows 259. Choose a shorter "
             "folder.",
         "", to_wide(long_folder)},
        {"no staging file can be made", [](FakeMachine& m) { m.stage_error = sharing_violation(); },
         "Couldn't write to " + folder + ": " + sharing_violation().text(), "stage " + to_utf8(kStaging)},
        {"the disk fills up while the game is written", [](FakeMachine& m) { m.disk_full_after = 2 * 1048576; },
         "Write failed: " + disk_full().text(), "drop " + to_utf8(kStaging)},
        {"a byte of the game differs from the build's",
         [](FakeMachine& m) { m.installer_file().flipped_byte = 300000 + 5; },
         "The installer is damaged (the game inside it fails its checksum). Download Gloamrift Setup again; the "
         "installed game was not changed.",
         "drop " + to_utf8(kStaging)},
        {"the installer's file ends too soon",
         [](FakeMachine& m) { m.installer_file().cut_short_at = 300000 + 1048576; },
         "The installer is damaged (the installer's file ends too soon). Download Gloamrift Setup again; the "
         "installed game was not changed.",
         "drop " + to_utf8(kStaging)},
        {"the installer's file could not be opened",
         [](FakeMachine& m) { m.installer_file().open_error = sharing_violation(); },
         "Couldn't read the installer: " + sharing_violation().text(), "drop " + to_utf8(kStaging)},
        {"the old game is held open",
         [](FakeMachine& m) { m.refused_targets.insert(L"c:\\games\\gloamrift\\gloamrift.exe"); },
         "Couldn't place Gloamrift.exe: " + sharing_violation().text(), "drop " + to_utf8(kStaging)},
        {"the record's key cannot be made", [](FakeMachine& m) { m.record_error = sharing_violation(); },
         sharing_violation().text(), "write record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeMachine machine;
        const std::wstring game = join_path(c.target, L"Gloamrift.exe");
        machine.put_file(game, {5, 5});
        c.arrange(machine);
        const Status status = install(machine, c.target);
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.message(), c.message);
        EXPECT_EQ(machine.effects.empty() ? "" : machine.effects.back(), c.last_effect);
        EXPECT_TRUE(machine.log_lines().empty());
        if (c.last_effect != "write record") {
            EXPECT_EQ(machine.file(game), (FakeFile{5, 5}));
            EXPECT_FALSE(machine.record);
        }
        EXPECT_FALSE(machine.file(join_path(c.target, L"Gloamrift.exe.new")));
    }
}

TEST(InstallFlow, TheDestinationChecksAnswerAsTheInstallWouldFail) {
    FakeMachine machine;
    machine.space = VolumeSpace{.volume = L"C:\\", .free_bytes = 1048576};
    EXPECT_TRUE(check_install_folder(machine, kFolder).ok());
    const Status space = check_install_space(machine, kFolder);
    ASSERT_FALSE(space.ok());
    EXPECT_EQ(space.message(), install(machine).message());
    EXPECT_FALSE(check_install_folder(machine, L"C:\\" + std::wstring(240, L'x')).ok());
    machine.space->free_bytes = 100 * 1048576;
    EXPECT_TRUE(check_install_space(machine, kFolder).ok());
}

std::vector<TimelineEvent> reports_of(const std::vector<TimelineEvent>& timeline) {
    std::vector<TimelineEvent> reports;
    std::copy_if(timeline.begin(), timeline.end(), std::back_inserter(reports),
                 [](const TimelineEvent& event) { return event.kind == TimelineEvent::Kind::kReport; });
    return reports;
}

// The game of the real size: 125 chunks of 1 MiB, the last one shorter.
std::vector<TimelineEvent> timed_install(Pacing pacing) {
    FakeMachine machine(L"C:\\Users\\Player\\Downloads\\Gloamrift-Setup.exe", 130242048);
    FakeClock& clock = machine.fake_clock();
    const Status status = install_game(machine, kFolder, {}, pacing, clock.sink());
    EXPECT_TRUE(status.ok()) << status.message();
    return clock.timeline();
}

void expect_report_sequence(const std::vector<TimelineEvent>& reports) {
    ASSERT_EQ(reports.size(), 131u);
    EXPECT_EQ(reports[0].percentage, 2);
    EXPECT_EQ(reports[0].label, "Preparing the arcane circle");
    EXPECT_EQ(reports[1].percentage, 8);
    EXPECT_EQ(reports[1].label, "Unsealing Veyloria");
    EXPECT_EQ(reports[126].percentage, 80);
    const std::pair<double, const char*> tail[] = {{82, "Writing the uninstall rune"},
                                                   {86, "Carving shortcuts"},
                                                   {94, "Registering with Windows"},
                                                   {100, "Gloamrift is ready"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reports[127 + i].percentage, tail[i].first);
        EXPECT_EQ(reports[127 + i].label, tail[i].second);
    }
    // Chunk report k is reports[1 + k]: the label changes at the 38th and at the 82nd.
    EXPECT_EQ(reports[1 + 37].label, "Unsealing Veyloria");
    EXPECT_EQ(reports[1 + 38].label, "Binding the cards");
    EXPECT_EQ(reports[1 + 81].label, "Binding the cards");
    EXPECT_EQ(reports[1 + 82].label, "Awakening the Starborn");
}

TEST(InstallFlow, PacedRunWaitsForEveryTimeOfTheSchedule) {
    const std::vector<TimelineEvent> timeline = timed_install(Pacing::kPaced);
    const std::vector<TimelineEvent> reports = reports_of(timeline);
    expect_report_sequence(reports);
    ASSERT_EQ(reports.size(), 131u);

    // Stopping the game sleeps 0.4 s, so 8 % is due (at 270 ms) by the time it is reached.
    std::vector<TimelineEvent> expected = {
        report_at(milliseconds(0), 2, "Preparing the arcane circle"),
        sleep_at(milliseconds(0), milliseconds(400)),
        sleep_at(milliseconds(400), milliseconds(270)),
        report_at(milliseconds(400), 8, "Unsealing Veyloria"),
    };
    // After each chunk report: a sleep until its percentage x 45 ms from the start.
    milliseconds now(400);
    for (size_t i = 2; i <= 126; ++i) {
        expected.push_back(report_at(now, reports[i].percentage, reports[i].label));
        const milliseconds due = install_progress::chunk_wait_target(reports[i].percentage);
        expected.push_back(sleep_at(now, due));
        now = std::max(now, due);
    }
    EXPECT_EQ(now, milliseconds(3600));
    const std::vector<TimelineEvent> tail = {
        report_at(milliseconds(3600), 82, "Writing the uninstall rune"),
        sleep_at(milliseconds(3600), milliseconds(3780)),
        report_at(milliseconds(3780), 86, "Carving shortcuts"),
        sleep_at(milliseconds(3780), milliseconds(4140)),
        report_at(milliseconds(4140), 94, "Registering with Windows"),
        sleep_at(milliseconds(4140), milliseconds(4500)),
        report_at(milliseconds(4500), 100, "Gloamrift is ready"),
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(timeline, expected);
}

TEST(InstallFlow, UnpacedRunSleepsOnlyAfterStoppingTheGame) {
    const std::vector<TimelineEvent> timeline = timed_install(Pacing::kUnpaced);
    const std::vector<TimelineEvent> reports = reports_of(timeline);
    expect_report_sequence(reports);
    ASSERT_EQ(reports.size(), 131u);

    std::vector<TimelineEvent> expected = {report_at(milliseconds(0), 2, "Preparing the arcane circle"),
                                           sleep_at(milliseconds(0), milliseconds(400))};
    for (size_t i = 1; i < reports.size(); ++i) {
        expected.push_back(report_at(milliseconds(400), reports[i].percentage, reports[i].label));
    }
    EXPECT_EQ(timeline, expected);
}

}  // namespace
}  // namespace gloamrift
