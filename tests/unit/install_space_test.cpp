// How much room an install needs on its volume, and how a shortfall reads.
#include "engine/install_space_rule.h"

#include <gtest/gtest.h>

namespace gloamrift {
namespace {

constexpr uint64_t kMb = 1048576;
constexpr uint64_t kGame = 130242048;  // 124.2 MB
constexpr uint64_t kSetup = 131674112;

TEST(InstallSpace, TheNeedIsThePeakOfEachFileWrittenBesideTheOneItReplaces) {
    const struct {
        const char* name;
        InstallFootprint footprint;
        uint64_t needed;
    } cases[] = {
        {"a fresh install: the game, then the uninstaller beside it", {kGame, kSetup, 0, 0}, kGame + kSetup},
        {"an update: the old game's room comes back before the uninstaller is written",
         {kGame, kSetup, kGame, 0},
         kSetup},
        {"an update from a larger game: the new game beside the old one is the peak",
         {kGame, kSetup, 300 * kMb, 0},
         kGame},
        {"run from the uninstaller: no uninstaller is written", {kGame, 0, kGame, 0}, kGame},
        {"an earlier run's staging files are deleted first", {kGame, kSetup, 0, 100 * kMb}, kGame + kSetup - 100 * kMb},
        {"leftovers larger than the need", {kGame, 0, 0, 2 * kGame}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(space_needed(c.footprint), c.needed);
        EXPECT_EQ(find_space_shortfall(c.footprint, c.needed), std::nullopt);
        if (c.needed > 0) {
            const auto short_by_one = find_space_shortfall(c.footprint, c.needed - 1);
            ASSERT_TRUE(short_by_one.has_value());
            EXPECT_EQ(short_by_one->needed, c.needed);
            EXPECT_EQ(short_by_one->free, c.needed - 1);
        }
    }
}

TEST(InstallSpace, SizesReadInMegabytesWithTheNeedRoundedUpAndTheFreeRoomDown) {
    const struct {
        uint64_t bytes;
        const char* up;
        const char* down;
    } cases[] = {
        {0, "0", "0"},
        {1, "0.1", "0"},
        {kMb, "1", "1"},
        {kMb + 1, "1.1", "1"},
        {kGame, "124.3", "124.2"},
        {60 * kMb, "60", "60"},
        {60 * kMb - 1, "60", "59.9"},
        {2048 * kMb + kMb / 2, "2048.5", "2048.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(shortfall_message("F:\\G", "F:", {.needed = c.bytes, .free = c.bytes}).text(),
                  std::string("Couldn't install to F:\\G: there isn't enough space on F:. Gloamrift needs ") + c.up +
                      " MB there and " + c.down + " MB is free. Free some space or choose another folder.");
    }
    // A shortfall of a few bytes never reads as enough.
    const SpaceShortfall close{.needed = kGame, .free = kGame - 10};
    EXPECT_NE(megabyte_tenths_up(close.needed), megabyte_tenths_down(close.free));
}

TEST(InstallSpace, TheMessageNamesTheFolderTheDriveTheNeedAndTheFreeRoom) {
    EXPECT_EQ(drive_name("D:\\"), "D:");
    EXPECT_EQ(drive_name("\\\\server\\share\\"), "\\\\server\\share");
    EXPECT_EQ(drive_name("C:\\Mount\\Games\\"), "C:\\Mount\\Games");
    EXPECT_EQ(drive_name("\\"), "\\");
    EXPECT_EQ(
        shortfall_message("X:\\Games\\Gloamrift", "X:", {.needed = kGame + kSetup, .free = 60 * kMb - 4096}).text(),
        "Couldn't install to X:\\Games\\Gloamrift: there isn't enough space on X:. Gloamrift needs 249.8 MB "
        "there and 59.9 MB is free. Free some space or choose another folder.");
}

}  // namespace
}  // namespace gloamrift
