// The uninstall pipeline in process, with a recorded installation in a scratch folder and
// a sink that records when each stage is reported.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/path_join.h"
#include "core/wide_text.h"
#include "engine/install_record.h"
#include "engine/uninstall.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

struct Report {
    milliseconds at;
    double percentage;
    std::string label;
};

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void touch(const std::wstring& path) { std::ofstream(std::filesystem::path(path), std::ios::binary) << "x"; }

class UninstallStages : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = join_path(temp_dir(), L"uninstall-stages-" + std::to_wstring(GetCurrentProcessId()));
        folder_ = join_path(root_, L"Game Folder");
        local_ = join_path(root_, L"Local");
        for (const std::wstring& f : {root_, folder_, local_, saved_data()}) CreateDirectoryW(f.c_str(), nullptr);
        saved_local_ = environment_variable(L"LOCALAPPDATA");
        SetEnvironmentVariableW(L"LOCALAPPDATA", local_.c_str());  // saved_data_dir() lands in the scratch folder
        touch(join_path(folder_, L"Gloamrift.exe"));
        touch(join_path(folder_, L"Uninstall Gloamrift.exe"));
        touch(join_path(saved_data(), L"progress.json"));
        touch(shortcut_a());
        touch(shortcut_b());
        const std::string list =
            std::string("|").append(to_utf8(shortcut_a())).append("||").append(to_utf8(shortcut_b())) + "|";
        ASSERT_TRUE(write_install_record(folder_, join_path(folder_, L"Gloamrift.exe"),
                                         join_path(folder_, L"Uninstall Gloamrift.exe"), list)
                        .ok());
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"LOCALAPPDATA", saved_local_ ? saved_local_->c_str() : nullptr);
        for (const std::wstring& f :
             {join_path(folder_, L"Gloamrift.exe"), join_path(folder_, L"Uninstall Gloamrift.exe"),
              join_path(saved_data(), L"progress.json"), shortcut_a(), shortcut_b()}) {
            DeleteFileW(f.c_str());
        }
        for (const std::wstring& f : {saved_data(), local_, folder_, root_}) RemoveDirectoryW(f.c_str());
    }

    std::wstring saved_data() const { return join_path(local_, L"com.kestrune.gloamrift"); }
    std::wstring shortcut_a() const { return join_path(root_, L"A.lnk"); }
    std::wstring shortcut_b() const { return join_path(root_, L"B.lnk"); }

    std::vector<Report> uninstall(bool erase_saved_data, bool paced) {
        std::vector<Report> reports;
        const auto start = Clock::now();
        const Result<std::wstring> result =
            run_uninstall(erase_saved_data, paced, [&](double percentage, std::string_view label) {
                reports.push_back(
                    {std::chrono::duration_cast<milliseconds>(Clock::now() - start), percentage, std::string(label)});
            });
        EXPECT_TRUE(result.ok()) << result.message();
        if (result.ok()) {
            EXPECT_EQ(result.value(), folder_);
        }
        return reports;
    }

    std::wstring root_, folder_, local_;
    std::optional<std::wstring> saved_local_;
};

void expect_stages(const std::vector<Report>& reports, const std::vector<std::pair<double, std::string>>& expected) {
    ASSERT_EQ(reports.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reports[i].percentage, expected[i].first) << i;
        EXPECT_EQ(reports[i].label, expected[i].second) << i;
    }
}

TEST_F(UninstallStages, WithoutErasingSavedDataStageFourIsSkipped) {
    const auto reports = uninstall(false, false);
    expect_stages(reports, {{10, "Closing Gloamrift"},
                            {35, "Removing shortcuts"},
                            {60, "Removing game files"},
                            {90, "Unregistering"},
                            {100, "Gloamrift has been removed"}});
    EXPECT_FALSE(exists(shortcut_a()));
    EXPECT_FALSE(exists(shortcut_b()));
    EXPECT_FALSE(exists(join_path(folder_, L"Gloamrift.exe")));
    EXPECT_TRUE(exists(join_path(folder_, L"Uninstall Gloamrift.exe")));  // left to the deferred removal
    EXPECT_TRUE(exists(join_path(saved_data(), L"progress.json")));
    EXPECT_FALSE(open_install_record());
}

TEST_F(UninstallStages, PacedRunWithErasingPausesAfterEachStage) {
    const auto reports = uninstall(true, true);
    expect_stages(reports, {{10, "Closing Gloamrift"},
                            {35, "Removing shortcuts"},
                            {60, "Removing game files"},
                            {75, "Erasing saved progress"},
                            {90, "Unregistering"},
                            {100, "Gloamrift has been removed"}});
    ASSERT_EQ(reports.size(), 6u);
    // Stopping the game adds its own 400 ms to the first stage's 500.
    const milliseconds pauses[] = {milliseconds(900), milliseconds(500), milliseconds(500), milliseconds(400),
                                   milliseconds(400)};
    for (size_t i = 0; i < 5; ++i) EXPECT_GE(reports[i + 1].at - reports[i].at, pauses[i]) << i;
    EXPECT_FALSE(exists(saved_data()));
}

}  // namespace
}  // namespace gloamrift
