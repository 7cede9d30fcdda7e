// The pipelines' runner and step tables, on a fake clock: exact times, exact sequences of
// reports and sleeps.
#include "engine/pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/install_progress.h"
#include "engine/pipeline_steps.h"
#include "fake_clock.h"

namespace gloamrift {
namespace {

using std::chrono::milliseconds;

constexpr uint64_t kPayload = 130242048;

StepAction succeed() {
    return unfailing([] {});
}

StepAction fail_with(Message message) {
    return [message](const PipelineRun&) { return Status::failure(message); };
}

// A step whose work takes `length` on the fake clock.
StepAction take(FakeClock& clock, milliseconds length) {
    return unfailing([&clock, length] { clock.advance(length); });
}

TEST(PipelineRunner, PacedRunWaitsForTheDueTimeReportsActsThenPauses) {
    FakeClock clock;
    const std::vector<PipelineStep> steps = {
        {.percentage = 10, .label = "first", .action = succeed()},
        {.percentage = 20,
         .label = "second",
         .due = milliseconds(300),
         .action = take(clock, milliseconds(50)),
         .pause_after = milliseconds(100)},
        // Already past when it is reached: the run goes on at once, the due time measured
        // from the start, not from the step before.
        {.percentage = 30, .label = "third", .due = milliseconds(200), .action = succeed()},
    };
    EXPECT_TRUE(run_pipeline(steps, clock, Pacing::kPaced, clock.sink()).ok());
    EXPECT_EQ(clock.timeline(), (std::vector{
                                    report_at(milliseconds(0), 10, "first"),
                                    sleep_at(milliseconds(0), milliseconds(300)),
                                    report_at(milliseconds(300), 20, "second"),
                                    sleep_at(milliseconds(350), milliseconds(450)),  // after the 50 ms of work
                                    sleep_at(milliseconds(450), milliseconds(200)),
                                    report_at(milliseconds(450), 30, "third"),
                                }));
}

TEST(PipelineRunner, UnpacedRunNeverSleeps) {
    FakeClock clock;
    const std::vector<PipelineStep> steps = {
        {.percentage = 10,
         .label = "first",
         .due = milliseconds(300),
         .action = take(clock, milliseconds(50)),
         .pause_after = milliseconds(100)},
        {.percentage = 20, .label = "second", .due = milliseconds(900), .action = succeed()},
    };
    EXPECT_TRUE(run_pipeline(steps, clock, Pacing::kUnpaced, clock.sink()).ok());
    EXPECT_EQ(clock.timeline(),
              (std::vector{report_at(milliseconds(0), 10, "first"), report_at(milliseconds(50), 20, "second")}));
}

TEST(PipelineRunner, StopsAtTheFirstFailureThatIsNotBestEffort) {
    FakeClock clock;
    bool later_step_ran = false;
    const std::vector<PipelineStep> steps = {
        {.percentage = 10,
         .label = "optional",
         .best_effort = true,
         .action = fail_with(make_message<MessageId::kProgramNotFound>())},
        {.percentage = 20,
         .label = "required",
         .action = fail_with(make_message<MessageId::kInstallNotFound>()),
         .pause_after = milliseconds(100)},
        {.percentage = 30, .label = "never", .action = unfailing([&] { later_step_ran = true; })},
    };
    const Status status = run_pipeline(steps, clock, Pacing::kPaced, clock.sink());
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Gloamrift install not found");
    EXPECT_FALSE(later_step_ran);
    // The failed step was reported; no pause after it, nothing after it.
    EXPECT_EQ(clock.timeline(),
              (std::vector{report_at(milliseconds(0), 10, "optional"), report_at(milliseconds(0), 20, "required")}));
}

TEST(InstallSteps, TableOfReportsDueTimesAndFailures) {
    struct Row {
        double percentage;
        std::string_view label;
        milliseconds due;
        bool best_effort;
    };
    const Row expected[] = {
        {2, "Preparing the arcane circle", milliseconds(0), false},
        {8, "Unsealing Veyloria", milliseconds(270), false},
        {82, "Writing the uninstall rune", milliseconds(0), false},
        {86, "Carving shortcuts", milliseconds(3780), true},
        {94, "Registering with Windows", milliseconds(4140), false},
        {100, "Gloamrift is ready", milliseconds(4500), false},
    };
    std::vector<std::string> ran;
    auto action = [&ran](std::string name) { return unfailing([&ran, name] { ran.push_back(name); }); };
    const std::vector<PipelineStep> steps = install_steps({.prepare_folder = action("prepare"),
                                                           .place_game = action("game"),
                                                           .place_uninstaller = action("uninstaller"),
                                                           .make_shortcuts = action("shortcuts"),
                                                           .write_record = action("record"),
                                                           .log_install = action("log")});
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].percentage, expected[i].percentage) << i;
        EXPECT_EQ(steps[i].label, expected[i].label) << i;
        EXPECT_EQ(steps[i].due, expected[i].due) << i;
        EXPECT_EQ(steps[i].best_effort, expected[i].best_effort) << i;
        EXPECT_EQ(steps[i].pause_after, milliseconds(0)) << i;
    }
    FakeClock clock;
    EXPECT_TRUE(run_pipeline(steps, clock, Pacing::kUnpaced, ignore_progress).ok());
    EXPECT_EQ(ran, (std::vector<std::string>{"prepare", "game", "uninstaller", "shortcuts", "record", "log"}));
}

TEST(UninstallSteps, StagesWithAndWithoutErasingTheSavedProgress) {
    // (percentage, label, pause after it when paced); the 75 stage only when erasing.
    struct Row {
        double percentage;
        std::string_view label;
        milliseconds pause;
    };
    const std::vector<Row> erasing = {
        {10, "Closing Gloamrift", milliseconds(500)},   {35, "Removing shortcuts", milliseconds(500)},
        {60, "Removing game files", milliseconds(500)}, {75, "Erasing saved progress", milliseconds(400)},
        {90, "Unregistering", milliseconds(400)},       {100, "Gloamrift has been removed", milliseconds(0)}};
    std::vector<Row> keeping = erasing;
    keeping.erase(keeping.begin() + 3);

    for (const bool erase : {false, true}) {
        SCOPED_TRACE(erase ? "erasing" : "keeping");
        std::vector<std::string> ran;
        auto action = [&ran](std::string name) { return unfailing([&ran, name] { ran.push_back(name); }); };
        const std::vector<PipelineStep> steps = uninstall_steps({.stop_game = action("stop"),
                                                                 .delete_shortcuts = action("shortcuts"),
                                                                 .delete_game = action("game"),
                                                                 .erase_saved_data = action("saved data"),
                                                                 .delete_record = action("record"),
                                                                 .log_removal = action("log")},
                                                                erase);
        const std::vector<Row>& expected = erase ? erasing : keeping;
        ASSERT_EQ(steps.size(), expected.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].percentage, expected[i].percentage) << i;
            EXPECT_EQ(steps[i].label, expected[i].label) << i;
            EXPECT_EQ(steps[i].pause_after, expected[i].pause) << i;
            EXPECT_EQ(steps[i].due, milliseconds(0)) << i;
            // A game that stays ends the run before the record goes.
            EXPECT_EQ(steps[i].best_effort, expected[i].label != "Removing game files") << i;
        }
        FakeClock clock;
        EXPECT_TRUE(run_pipeline(steps, clock, Pacing::kUnpaced, ignore_progress).ok());
        std::vector<std::string> stages = {"stop", "shortcuts", "game", "record", "log"};
        if (erase) stages.insert(stages.begin() + 3, "saved data");
        EXPECT_EQ(ran, stages);
    }
}

TEST(UninstallSteps, PacedRunPausesAfterEachStagesWork) {
    FakeClock clock;
    const std::vector<PipelineStep> steps = uninstall_steps({.stop_game = take(clock, milliseconds(400)),
                                                             .delete_shortcuts = succeed(),
                                                             .delete_game = succeed(),
                                                             .erase_saved_data = succeed(),
                                                             .delete_record = succeed(),
                                                             .log_removal = succeed()},
                                                            false);
    EXPECT_TRUE(run_pipeline(steps, clock, Pacing::kPaced, clock.sink()).ok());
    EXPECT_EQ(clock.timeline(), (std::vector{
                                    report_at(milliseconds(0), 10, "Closing Gloamrift"),
                                    sleep_at(milliseconds(400), milliseconds(900)),
                                    report_at(milliseconds(900), 35, "Removing shortcuts"),
                                    sleep_at(milliseconds(900), milliseconds(1400)),
                                    report_at(milliseconds(1400), 60, "Removing game files"),
                                    sleep_at(milliseconds(1400), milliseconds(1900)),
                                    report_at(milliseconds(1900), 90, "Unregistering"),
                                    sleep_at(milliseconds(1900), milliseconds(2300)),
                                    report_at(milliseconds(2300), 100, "Gloamrift has been removed"),
                                }));
}

struct Chunk {
    uint64_t offset;
    uint64_t size;
};

TEST(PayloadChunks, WholePayloadInMebibyteChunksEachReportedThenWaitedFor) {
    FakeClock clock;
    std::vector<Chunk> chunks;
    const ProgressSink sink = clock.sink();
    const PipelineRun run(clock, Pacing::kPaced, sink);
    const Status status = write_in_chunks(
        kPayload,
        [&](uint64_t offset, uint64_t size) {
            chunks.push_back({offset, size});
            return Status::success();
        },
        run);
    ASSERT_TRUE(status.ok());

    ASSERT_EQ(chunks.size(), 125u);
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].offset, i * 1048576) << i;
        EXPECT_EQ(chunks[i].size, i + 1 < chunks.size() ? 1048576u : 218624u) << i;
    }
    // Each chunk: its report, then a sleep until percentage x 45 ms (truncated), from the start.
    const std::vector<TimelineEvent>& timeline = clock.timeline();
    ASSERT_EQ(timeline.size(), 250u);
    for (size_t i = 0; i < 125; ++i) {
        const TimelineEvent& report = timeline[2 * i];
        const TimelineEvent& sleep = timeline[2 * i + 1];
        ASSERT_EQ(report.kind, TimelineEvent::Kind::kReport) << i;
        ASSERT_EQ(sleep.kind, TimelineEvent::Kind::kSleep) << i;
        EXPECT_EQ(report.percentage, install_progress::chunk_percentage(chunks[i].offset + chunks[i].size, kPayload))
            << i;
        EXPECT_EQ(sleep.at, report.at) << i;
        EXPECT_EQ(sleep.until, milliseconds(static_cast<int64_t>(report.percentage * 45))) << i;
        if (i > 0) {
            EXPECT_EQ(report.at, timeline[2 * i - 1].until) << i;
        }
    }
    EXPECT_EQ(timeline[1].until, milliseconds(386));
    EXPECT_EQ(timeline[248], report_at(milliseconds(3594), 80, "Awakening the Starborn"));
    EXPECT_EQ(timeline[249], sleep_at(milliseconds(3594), milliseconds(3600)));
}

TEST(PayloadChunks, AFailedChunkStopsTheWriteUnreportedAndUnpacedRunsNeverWait) {
    FakeClock clock;
    std::vector<uint64_t> offsets;
    const ProgressSink sink = clock.sink();
    const PipelineRun run(clock, Pacing::kUnpaced, sink);
    const Status status = write_in_chunks(
        kPayload,
        [&](uint64_t offset, uint64_t) {
            offsets.push_back(offset);
            return offsets.size() == 3
                       ? Status::failure(make_message<MessageId::kWriteFailed>(system_error_message("disk full")))
                       : Status::success();
        },
        run);
    EXPECT_EQ(status.message(), "Write failed: disk full");
    EXPECT_EQ(offsets, (std::vector<uint64_t>{0, 1048576, 2 * 1048576}));
    ASSERT_EQ(clock.timeline().size(), 2u);  // two reports, no sleep
    EXPECT_EQ(clock.timeline()[1].kind, TimelineEvent::Kind::kReport);
    EXPECT_EQ(clock.timeline()[1].percentage, install_progress::chunk_percentage(2 * 1048576, kPayload));
}

}  // namespace
}  // namespace gloamrift
