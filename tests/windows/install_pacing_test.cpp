// The install pipeline in process, with the real payload and a sink that records when
// each report arrives.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/path_join.h"
#include "engine/install_game.h"
#include "engine/install_progress.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

struct Report {
    milliseconds at;
    double percentage;
    std::string label;
};

class InstallPacing : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = join_path(temp_dir(), L"pacing-test-" + std::to_wstring(GetCurrentProcessId()));
        // No PowerShell on PATH: the run measures the pipeline's own waits, not how long
        // PowerShell takes to start.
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

    std::vector<Report> install(bool paced) {
        std::vector<Report> reports;
        const auto start = Clock::now();
        const Status status =
            install_game(folder_, false, false, paced, [&](double percentage, std::string_view label) {
                reports.push_back(
                    {std::chrono::duration_cast<milliseconds>(Clock::now() - start), percentage, std::string(label)});
            });
        EXPECT_TRUE(status.ok()) << status.message();
        return reports;
    }

    std::wstring folder_;
    std::wstring saved_path_;
};

void expect_report_sequence(const std::vector<Report>& reports) {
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

TEST_F(InstallPacing, PacedRunKeepsEveryMinimumTime) {
    const auto reports = install(true);
    expect_report_sequence(reports);
    ASSERT_EQ(reports.size(), 131u);
    EXPECT_GE(reports[1].at, milliseconds(270));
    for (size_t i = 3; i <= 127; ++i) {
        // After each chunk report the pipeline waits until its percentage x 45 ms.
        EXPECT_GE(reports[i].at, install_progress::chunk_wait_target(reports[i - 1].percentage)) << i;
    }
    EXPECT_GE(reports[127].at, milliseconds(3600));
    EXPECT_GE(reports[128].at, milliseconds(3780));
    EXPECT_GE(reports[129].at, milliseconds(4140));
    EXPECT_GE(reports[130].at, milliseconds(4500));
    EXPECT_EQ(GetFileAttributesW(join_path(folder_, L"Gloamrift.exe.new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(InstallPacing, UnpacedRunDoesNotFollowTheSchedule) {
    const auto reports = install(false);
    expect_report_sequence(reports);
    ASSERT_EQ(reports.size(), 131u);
    // Only stopping the game pauses (0.4 s); the paced schedule would put 100 at 4.5 s.
    EXPECT_LT(reports[130].at, milliseconds(4500));
    EXPECT_LT(reports[1].at - reports[0].at, milliseconds(270) + milliseconds(400));
}

}  // namespace
}  // namespace gloamrift
