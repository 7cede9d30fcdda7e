// When a move into place is tried again, on a fake clock: which refusals pass, the pauses
// between tries and the bound on the whole wait.
#include "engine/move_retry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "fake_clock.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;
using namespace move_retry;

constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kLockViolation = 33;
constexpr uint32_t kDiskFull = 112;
constexpr uint32_t kNotSameDevice = 17;

// Answers its codes in turn, then success; keeps the time of every call.
class ScriptedMove {
public:
    ScriptedMove(FakeClock& clock, std::vector<uint32_t> answers, milliseconds length = milliseconds(0))
        : clock(clock), answers_(std::move(answers)), length_(length) {}

    uint32_t operator()() {
        calls.push_back(clock.elapsed());
        clock.advance(length_);  // the time each call takes
        return calls.size() <= answers_.size() ? answers_[calls.size() - 1] : 0;
    }

    FakeClock& clock;
    std::vector<milliseconds> calls;

private:
    std::vector<uint32_t> answers_;
    milliseconds length_;
};

uint32_t run(ScriptedMove& move) {
    return retry_passing_refusals([&move] { return move(); }, move.clock);
}

std::vector<milliseconds> ms(std::initializer_list<int> values) {
    std::vector<milliseconds> list;
    for (int value : values) list.emplace_back(value);
    return list;
}

TEST(MoveRetry, OnlyAScannersHoldPasses) {
    const struct {
        uint32_t error;
        bool passing;
    } cases[] = {
        {kSharingViolation, true},  // the new file held without delete sharing
        {kAccessDenied, true},      // the file it replaces held, or a game still ending
        {kFileNotFound, false},    {kPathNotFound, false},  {kLockViolation, false},
        {kDiskFull, false},        {kNotSameDevice, false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_passing(c.error), c.passing) << c.error;
}

TEST(MoveRetry, PausesGrowFromFiftyMillisecondsToOneSecond) {
    std::vector<milliseconds> pauses;
    for (int failures = 1; failures <= 8; ++failures) pauses.push_back(pause_after(failures));
    EXPECT_EQ(pauses, ms({50, 100, 200, 400, 800, 1000, 1000, 1000}));
}

TEST(MoveRetry, AHoldThatDoesNotEndIsGivenUpAtTheDeadlineWithItsError) {
    for (const uint32_t refusal : {kSharingViolation, kAccessDenied}) {
        FakeClock clock;
        ScriptedMove move{clock, std::vector<uint32_t>(100, refusal)};
        EXPECT_EQ(run(move), refusal);
        // The last pause is cut short: the last try starts at the deadline itself.
        EXPECT_EQ(move.calls, ms({0, 50, 150, 350, 750, 1550, 2550, 3550, 4550, 5000}));
        EXPECT_EQ(clock.elapsed(), kPatience);
        const std::vector<TimelineEvent> sleeps = {
            sleep_at(milliseconds(0), milliseconds(50)),      sleep_at(milliseconds(50), milliseconds(150)),
            sleep_at(milliseconds(150), milliseconds(350)),   sleep_at(milliseconds(350), milliseconds(750)),
            sleep_at(milliseconds(750), milliseconds(1550)),  sleep_at(milliseconds(1550), milliseconds(2550)),
            sleep_at(milliseconds(2550), milliseconds(3550)), sleep_at(milliseconds(3550), milliseconds(4550)),
            sleep_at(milliseconds(4550), milliseconds(5000)),
        };
        EXPECT_EQ(clock.timeline(), sleeps);
    }
}

TEST(MoveRetry, AHoldThatEndsInTimeLetsTheMoveSucceed) {
    const struct {
        std::vector<uint32_t> answers;
        std::vector<milliseconds> calls;
    } cases[] = {
        {{}, ms({0})},
        {{kSharingViolation}, ms({0, 50})},
        {{kAccessDenied, kSharingViolation, kAccessDenied}, ms({0, 50, 150, 350})},
        {std::vector<uint32_t>(9, kSharingViolation), ms({0, 50, 150, 350, 750, 1550, 2550, 3550, 4550, 5000})},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        ScriptedMove move{clock, c.answers};
        EXPECT_EQ(run(move), 0u);
        EXPECT_EQ(move.calls, c.calls);
    }
}

TEST(MoveRetry, AnyOtherFailureEndsTheTriesAtOnce) {
    const struct {
        std::vector<uint32_t> answers;
        std::vector<milliseconds> calls;
    } cases[] = {
        {{kDiskFull}, ms({0})},
        {{kLockViolation}, ms({0})},
        {{kSharingViolation, kAccessDenied, kFileNotFound}, ms({0, 50, 150})},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        ScriptedMove move{clock, c.answers};
        EXPECT_EQ(run(move), c.answers.back());
        EXPECT_EQ(move.calls, c.calls);
        EXPECT_EQ(clock.elapsed(), c.calls.back());
    }
}

TEST(MoveRetry, SlowTriesNeverStartAfterTheDeadline) {
    FakeClock clock;
    ScriptedMove move{clock, std::vector<uint32_t>(100, kSharingViolation), milliseconds(1500)};
    EXPECT_EQ(run(move), kSharingViolation);
    // Each pause follows the end of a try; the fourth try ends past the deadline and is the last.
    EXPECT_EQ(move.calls, ms({0, 1550, 3150, 4850}));
    EXPECT_EQ(clock.elapsed(), milliseconds(6350));
}

}  // namespace
}  // namespace gloamrift
