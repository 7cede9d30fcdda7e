// Moving a staging file into place in process, under Wine, with another handle holding one of
// the two files as a scanner does (reading, sharing read only). The clock lets go of that
// handle at a chosen sleep of the mover, so a hold ends exactly while the mover waits.
#include "engine/file_placement.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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
        for (const std::wstring& path : {source(), staging(), target()}) DeleteFileW(path.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring source() const { return join_path(folder_, L"Setup.exe"); }
    std::wstring staging() const { return join_path(folder_, L"Game.exe.new"); }
    std::wstring target() const { return join_path(folder_, L"Game.exe"); }

    std::wstring folder_;
};

enum class Held { kStaging, kTarget };

TEST_F(FilePlacement, AHoldThatEndsInTimeIsWaitedForAndALongerOneLeavesTheOldFileWhole) {
    const struct {
        const char* name;
        Held held;
        std::optional<int> release_at;
        DWORD result;
    } cases[] = {
        {"the new file held until the first pause", Held::kStaging, 1, ERROR_SUCCESS},
        {"the new file held until the fourth pause", Held::kStaging, 4, ERROR_SUCCESS},
        {"the old file held until the second pause", Held::kTarget, 2, ERROR_SUCCESS},
        {"the new file held past the deadline", Held::kStaging, std::nullopt, ERROR_SHARING_VIOLATION},
        {"the old file held past the deadline", Held::kTarget, std::nullopt, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(target(), "old game");
        write_text(staging(), "new game");
        unique_hfile held = hold_as_a_scanner(c.held == Held::kStaging ? staging() : target());
        ASSERT_TRUE(held);
        HoldEndingClock clock(held, c.release_at);

        EXPECT_EQ(move_into_place(staging(), target(), clock), c.result);
        held.reset();
        if (c.result == ERROR_SUCCESS) {
            EXPECT_EQ(clock.sleeps(), *c.release_at);
            EXPECT_EQ(read_text(target()), "new game");
            EXPECT_EQ(read_text(staging()), std::nullopt);
        } else {
            EXPECT_EQ(clock.elapsed(), move_retry::kPatience);
            EXPECT_EQ(read_text(target()), "old game");
            EXPECT_EQ(read_text(staging()), "new game");
        }
    }
}

TEST_F(FilePlacement, AFirstInstallMovesAtOnceAndOtherFailuresAreNotRetried) {
    unique_hfile none;
    {
        write_text(staging(), "new game");
        HoldEndingClock clock(none, std::nullopt);
        EXPECT_EQ(move_into_place(staging(), target(), clock), ERROR_SUCCESS);
        EXPECT_EQ(clock.sleeps(), 0);
        EXPECT_EQ(read_text(target()), "new game");
    }
    {
        HoldEndingClock clock(none, std::nullopt);
        EXPECT_EQ(move_into_place(staging(), target(), clock), ERROR_FILE_NOT_FOUND);  // nothing staged
        EXPECT_EQ(clock.sleeps(), 0);
        EXPECT_EQ(read_text(target()), "new game");
    }
}

TEST_F(FilePlacement, ACopyGoesThroughItsStagingFile) {
    write_text(source(), "new uninstaller");
    write_text(target(), "old uninstaller");
    {
        unique_hfile held = hold_as_a_scanner(target());
        HoldEndingClock clock(held, 3);
        EXPECT_EQ(copy_into_place(source(), staging(), target(), clock), ERROR_SUCCESS);
        EXPECT_EQ(clock.sleeps(), 3);
        EXPECT_EQ(read_text(target()), "new uninstaller");
        EXPECT_EQ(read_text(staging()), std::nullopt);
        EXPECT_EQ(read_text(source()), "new uninstaller");
    }
    {
        write_text(target(), "old uninstaller");
        unique_hfile held = hold_as_a_scanner(target());
        HoldEndingClock clock(held, std::nullopt);
        EXPECT_EQ(copy_into_place(source(), staging(), target(), clock), ERROR_ACCESS_DENIED);
        held.reset();
        EXPECT_EQ(read_text(target()), "old uninstaller");
    }
    {
        // The copy itself fails (no source): the old file is not touched.
        DeleteFileW(source().c_str());
        unique_hfile none;
        HoldEndingClock clock(none, std::nullopt);
        EXPECT_EQ(copy_into_place(source(), staging(), target(), clock), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(read_text(target()), "old uninstaller");
    }
}

}  // namespace
}  // namespace gloamrift
