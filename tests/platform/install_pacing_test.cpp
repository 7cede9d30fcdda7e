// The install pipeline in process, with the real payload, on a fake clock that records every
// report and every sleep with the time it happened.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/product/folders.h"
#include "core/product/installer_file.h"
#include "core/paths/path_join.h"
#include "engine/install_game.h"
#include "engine/install_progress.h"
#include "fake_clock.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;

class InstallPacing : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = join_path(temp_dir(), L"pacing-test-" + std::to_wstring(GetCurrentProcessId()));
        // No PowerShell on PATH: stopping the game and the shortcuts are not what is measured.
        saved_path_ = environment_variable(L"PATH").value_or(L"");
        SetEnvironmentVariableW(L"PATH", L"");
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"PATH", saved_path_.c_str());
        for (const wchar_t* name : {L"Gloamrift.exe", L"Gloamrift.exe.new", L"Uninstall Gloamrift.exe"}) {
            DeleteFileW(join_path(folder_, name).c_str());
        }
        RemoveDirectoryW(folder_.c_str());
    }

    std::vector<TimelineEvent> install(Pacing pacing) {
        FakeClock clock;
        const Status status = install_game(*InstallerFile::open_running(), folder_, {}, pacing, clock, clock.sink());
        EXPECT_TRUE(status.ok()) << status.message();
        return clock.timeline();
    }

    std::wstring folder_;
    std::wstring saved_path_;
};

std::vector<TimelineEvent> reports_of(const std::vector<TimelineEvent>& timeline) {
    std::vector<TimelineEvent> reports;
    for (const TimelineEvent& event : timeline) {
        if (event.kind == TimelineEvent::Kind::kReport) reports.push_back(event);
    }
    return reports;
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

TEST_F(InstallPacing, PacedRunWaitsForEveryTimeOfTheSchedule) {
    const std::vector<TimelineEvent> timeline = install(Pacing::kPaced);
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

    EXPECT_EQ(GetFileAttributesW(join_path(folder_, L"Gloamrift.exe.new").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(join_path(folder_, L"Gloamrift.exe").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(InstallPacing, UnpacedRunSleepsOnlyAfterStoppingTheGame) {
    const std::vector<TimelineEvent> timeline = install(Pacing::kUnpaced);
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
