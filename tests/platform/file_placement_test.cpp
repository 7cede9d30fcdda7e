// Staging files in process, under Wine: written, then renamed through their own handle over the
// old file while another handle holds that one as a scanner does (reading, sharing read only).
// The clock lets go of that handle at a chosen sleep of the mover, so a hold ends exactly while
// the mover waits.
#include "engine/file_placement.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "core/product/folders.h"
#include "core/paths/path_join.h"
#include "core/win32/unique_handle.h"
#include "engine/move_retry.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;

// Time moves only by sleeping; the held file is let go at sleep number `release_at` (never
// when it is empty).
class HoldEndingClock final : public Clock {
public:
    HoldEndingClock(unique_hfile& held, std::optional<int> release_at) : held_(held), release_at_(release_at) {}

    TimePoint now() override { return TimePoint(elapsed_); }
    void sleep_until(TimePoint target) override {
        elapsed_ = std::max(elapsed_, std::chrono::duration_cast<milliseconds>(target.time_since_epoch()));
        if (++sleeps_ == release_at_) held_.reset();
    }

    int sleeps() const { return sleeps_; }
    milliseconds elapsed() const { return elapsed_; }

private:
    unique_hfile& held_;
    std::optional<int> release_at_;
    int sleeps_ = 0;
    milliseconds elapsed_{0};
};

void write_text(const std::wstring& path, const std::string& text) {
    std::ofstream(std::filesystem::path(path), std::ios::binary | std::ios::trunc) << text;
}

std::optional<std::string> read_text(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unique_hfile hold_as_a_scanner(const std::wstring& path) {
    return unique_hfile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

class FilePlacement : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = join_path(temp_dir(), L"file-placement-" + std::to_wstring(GetCurrentProcessId()));
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        for (const std::wstring& path : {staging(), target()}) DeleteFileW(path.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring staging() const { return join_path(folder_, L"Game.exe.new"); }
    std::wstring target() const { return join_path(folder_, L"Game.exe"); }

    // A staging file that holds `text`.
    StagingFile staged(const std::string& text) const {
        Result<StagingFile> created = StagingFile::create(staging());
        EXPECT_TRUE(created.ok()) << created.message();
        StagingFile file = std::move(created).take();
        EXPECT_TRUE(file.write(std::as_bytes(std::span(text))).ok());
        return file;
    }

    std::wstring folder_;
};

TEST_F(FilePlacement, AHoldThatEndsInTimeIsWaitedForAndALongerOneLeavesTheOldFileWhole) {
    const struct {
        const char* name;
        std::optional<int> release_at;
        DWORD result;
    } cases[] = {
        {"the old file held until the first pause", 1, ERROR_SUCCESS},
        {"the old file held until the second pause", 2, ERROR_SUCCESS},
        {"the old file held until the fourth pause", 4, ERROR_SUCCESS},
        {"the old file held past the deadline", std::nullopt, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(target(), "old game");
        unique_hfile held = hold_as_a_scanner(target());
        ASSERT_TRUE(held);
        HoldEndingClock clock(held, c.release_at);
        {
            StagingFile file = staged("new game");
            EXPECT_EQ(file.place(target(), clock), c.result);
        }
        held.reset();
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(clock.sleeps(), *c.release_at);
            EXPECT_EQ(read_text(target()), "new game");
        } else {
            EXPECT_EQ(clock.elapsed(), move_retry::kPatience);
            EXPECT_EQ(read_text(target()), "old game");
        }
        // Placed or not, nothing stays under the staging name.
        EXPECT_EQ(read_text(staging()), std::nullopt);
    }
}

TEST_F(FilePlacement, NobodyElseCanChangeTheStagingFileBetweenItsWritesAndItsPlace) {
    write_text(target(), "old game");
    const std::wstring other = join_path(folder_, L"other");
    write_text(other, "another game");
    {
        unique_hfile none;
        HoldEndingClock clock(none, std::nullopt);
        StagingFile file = staged("checked game");
        // What a scanner, another program or another user's process would try.
        EXPECT_FALSE(hold_as_a_scanner(staging()));
        EXPECT_FALSE(unique_hfile(CreateFileW(staging().c_str(), GENERIC_WRITE,
                                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)));
        EXPECT_FALSE(MoveFileExW(staging().c_str(), join_path(folder_, L"elsewhere").c_str(), 0));
        EXPECT_FALSE(MoveFileExW(other.c_str(), staging().c_str(), MOVEFILE_REPLACE_EXISTING));

        EXPECT_EQ(file.place(target(), clock), ERROR_SUCCESS);
        EXPECT_EQ(clock.sleeps(), 0);
        EXPECT_EQ(GetFileAttributesW(staging().c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(read_text(target()), "checked game");
    DeleteFileW(other.c_str());
}

TEST_F(FilePlacement, AFirstInstallMovesAtOnceAndAFileNotPlacedIsDeleted) {
    unique_hfile none;
    {
        HoldEndingClock clock(none, std::nullopt);
        StagingFile file = staged("new game");
        EXPECT_EQ(file.place(target(), clock), ERROR_SUCCESS);
        EXPECT_EQ(clock.sleeps(), 0);
    }
    EXPECT_EQ(read_text(target()), "new game");
    {
        // Written in part, then given up: the partial file goes, the placed one stays.
        StagingFile file = staged("half a ga");
        EXPECT_NE(GetFileAttributesW(staging().c_str()), INVALID_FILE_ATTRIBUTES);
    }
    EXPECT_EQ(read_text(staging()), std::nullopt);
    EXPECT_EQ(read_text(target()), "new game");
    {
        // A failure other than a hold is not retried.
        HoldEndingClock clock(none, std::nullopt);
        StagingFile file = staged("new game");
        EXPECT_EQ(file.place(join_path(join_path(folder_, L"missing"), L"Game.exe"), clock), ERROR_PATH_NOT_FOUND);
        EXPECT_EQ(clock.sleeps(), 0);
    }
    EXPECT_EQ(read_text(staging()), std::nullopt);
}

}  // namespace
}  // namespace gloamrift
