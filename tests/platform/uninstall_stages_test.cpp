// The uninstall pipeline in process, with a recorded installation in a scratch folder, on a
// fake clock that records every report and every sleep with the time it happened.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/product/folders.h"
#include "core/paths/path_join.h"
#include "core/text/wide_text.h"
#include "core/win32/os_error.h"
#include "engine/install_record.h"
#include "engine/shortcuts.h"
#include "engine/uninstall.h"
#include "fake_clock.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void touch(const std::wstring& path) { std::ofstream(std::filesystem::path(path), std::ios::binary) << "x"; }

class UninstallStages : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = join_path(temp_dir(), L"uninstall-stages-" + std::to_wstring(GetCurrentProcessId()));
        folder_ = join_path(root_, L"Game Folder");
        local_ = join_path(root_, L"Local");
        for (const std::wstring& f : {root_, folder_, local_, saved_data()}) {
            CreateDirectoryW(f.c_str(), nullptr);
        }
        // The user's own shortcut folders, as the uninstall asks for them.
        start_menu_shortcut_ = join_path(known_folder("Programs"), L"Gloamrift.lnk");
        desktop_shortcut_ = join_path(known_folder("Desktop"), L"Gloamrift.lnk");
        saved_local_ = environment_variable(L"LOCALAPPDATA");
        SetEnvironmentVariableW(L"LOCALAPPDATA", local_.c_str());  // saved_data_dir() lands in the scratch folder
        touch(join_path(folder_, L"Gloamrift.exe"));
        touch(join_path(folder_, L"Uninstall Gloamrift.exe"));
        touch(join_path(saved_data(), L"progress.json"));
        touch(start_menu_shortcut());
        touch(desktop_shortcut());
        ASSERT_TRUE(exists(start_menu_shortcut()) && exists(desktop_shortcut()));
        const std::string list =
            std::string("|").append(to_utf8(start_menu_shortcut())).append("||").append(to_utf8(desktop_shortcut())) +
            "|";
        ASSERT_TRUE(write_install_record(folder_, join_path(folder_, L"Gloamrift.exe"),
                                         join_path(folder_, L"Uninstall Gloamrift.exe"), list)
                        .ok());
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"LOCALAPPDATA", saved_local_ ? saved_local_->c_str() : nullptr);
        for (const std::wstring& f :
             {join_path(folder_, L"Gloamrift.exe"), join_path(folder_, L"Uninstall Gloamrift.exe"),
              join_path(saved_data(), L"progress.json"), start_menu_shortcut(), desktop_shortcut()}) {
            DeleteFileW(f.c_str());
        }
        for (const std::wstring& f : {saved_data(), local_, folder_, root_}) {
            RemoveDirectoryW(f.c_str());
        }
    }

    std::wstring saved_data() const { return join_path(local_, L"com.kestrune.gloamrift"); }
    const std::wstring& start_menu_shortcut() const { return start_menu_shortcut_; }
    const std::wstring& desktop_shortcut() const { return desktop_shortcut_; }

    std::vector<TimelineEvent> uninstall(bool erase_saved_data, Pacing pacing) {
        FakeClock clock;
        const Result<std::wstring> result = run_uninstall(erase_saved_data, pacing, clock, clock.sink());
        EXPECT_TRUE(result.ok()) << result.message();
        if (result.ok()) {
            EXPECT_EQ(result.value(), folder_);
        }
        return clock.timeline();
    }

    std::wstring root_, folder_, local_, start_menu_shortcut_, desktop_shortcut_;
    std::optional<std::wstring> saved_local_;
};

TEST_F(UninstallStages, WithoutErasingSavedDataStageFourIsSkipped) {
    // Unpaced, the one sleep is the one after stopping the game.
    EXPECT_EQ(uninstall(false, Pacing::kUnpaced), (std::vector{
                                                      report_at(milliseconds(0), 10, "Closing Gloamrift"),
                                                      sleep_at(milliseconds(0), milliseconds(400)),
                                                      report_at(milliseconds(400), 35, "Removing shortcuts"),
                                                      report_at(milliseconds(400), 60, "Removing game files"),
                                                      report_at(milliseconds(400), 90, "Unregistering"),
                                                      report_at(milliseconds(400), 100, "Gloamrift has been removed"),
                                                  }));
    EXPECT_FALSE(exists(start_menu_shortcut()));
    EXPECT_FALSE(exists(desktop_shortcut()));
    EXPECT_FALSE(exists(join_path(folder_, L"Gloamrift.exe")));
    // Not the running program: it goes at once, and the folder, then empty, with it.
    EXPECT_FALSE(exists(join_path(folder_, L"Uninstall Gloamrift.exe")));
    EXPECT_FALSE(exists(folder_));
    EXPECT_TRUE(exists(join_path(saved_data(), L"progress.json")));
    EXPECT_FALSE(open_install_record());
}

TEST_F(UninstallStages, OurLeftoversGoAndTheUsersFilesKeepTheFolder) {
    for (const wchar_t* name :
         {L"Gloamrift.exe.new", L"Uninstall Gloamrift.exe.new", L"Uninstall Gloamrift.exe.old", L"notes.txt"}) {
        touch(join_path(folder_, name));
    }
    uninstall(false, Pacing::kUnpaced);
    std::vector<std::wstring> left;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(folder_))) {
        left.push_back(entry.path().filename().wstring());
    }
    EXPECT_EQ(left, std::vector<std::wstring>{L"notes.txt"});
    DeleteFileW(join_path(folder_, L"notes.txt").c_str());
}

TEST_F(UninstallStages, AGameThatStaysKeepsTheRecordTheUninstallerAndTheSavedProgress) {
    const std::wstring game = join_path(folder_, L"Gloamrift.exe");
    {
        // Held as a program that keeps its file open without delete sharing does.
        const HANDLE held =
            CreateFileW(game.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        FakeClock clock;
        const Result<std::wstring> result = run_uninstall(true, Pacing::kUnpaced, clock, clock.sink());
        CloseHandle(held);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.message(), "couldn't remove Gloamrift.exe: " + os_error_text(ERROR_SHARING_VIOLATION));
        // Tried again for the moves' patience (from 0.4 s, after stopping the game), then given
        // up, with no later stage reported.
        const std::vector<TimelineEvent>& timeline = clock.timeline();
        ASSERT_FALSE(timeline.empty());
        EXPECT_EQ(timeline.back().until, milliseconds(5400));
        const auto last_report = std::find_if(timeline.rbegin(), timeline.rend(), [](const TimelineEvent& event) {
            return event.kind == TimelineEvent::Kind::kReport;
        });
        ASSERT_NE(last_report, timeline.rend());
        EXPECT_EQ(last_report->label, "Removing game files");
    }
    EXPECT_TRUE(exists(game));
    EXPECT_TRUE(exists(join_path(folder_, L"Uninstall Gloamrift.exe")));
    EXPECT_TRUE(exists(join_path(saved_data(), L"progress.json")));
    EXPECT_TRUE(open_install_record());
}

TEST_F(UninstallStages, PacedRunWithErasingPausesAfterEachStage) {
    // Stopping the game sleeps 0.4 s of its own before the first stage's pause.
    EXPECT_EQ(uninstall(true, Pacing::kPaced), (std::vector{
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
    EXPECT_FALSE(exists(saved_data()));
}

}  // namespace
}  // namespace gloamrift
