// How both pipelines run: a table of steps carried out in order by one runner. Each step is
// reported to the sink before its action runs; the run stops at the first step that fails
// and is not best effort. Nothing is rolled back: what earlier steps did stays done.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/product/status.h"
#include "engine/clock.h"
#include "engine/progress_sink.h"

namespace gloamrift {

// Interactive runs are paced: they keep the minimum times of their table so that each label
// stays readable. Silent runs are not; they sleep only where the work itself needs it.
enum class Pacing { kPaced, kUnpaced };

// One run under way: the sink it reports to and its schedule, measured from one start time
// read when the run begins, so a slow step never makes a later wait longer. A step that
// reports within itself (the payload's chunks) uses it too.
class PipelineRun {
public:
    PipelineRun(Clock& clock, Pacing pacing, const ProgressSink& sink);

    void report(double percentage, std::string_view label) const { sink_(percentage, label); }

    // When paced: sleeps until `offset` after the start; goes on at once when that is past.
    void wait_until(std::chrono::milliseconds offset) const;

    // When paced: sleeps for `length`.
    void pause(std::chrono::milliseconds length) const;

private:
    Clock& clock_;
    bool paced_;
    Clock::TimePoint start_;
    const ProgressSink& sink_;
};

using StepAction = std::function<Status(const PipelineRun& run)>;

// An action for work that has no failure of its own to report.
inline StepAction unfailing(std::function<void()> work) {
    return [work = std::move(work)](const PipelineRun&) {
        work();
        return Status::success();
    };
}

struct PipelineStep {
    double percentage = 0;             // 0 to 100
    std::string_view label;            // static text, such as the figures headers' labels
    std::chrono::milliseconds due{0};  // paced: not reported before this long after the start; 0: no wait
    bool best_effort = false;          // a failure is dropped and the run goes on
    StepAction action;
    std::chrono::milliseconds pause_after{0};  // paced: a pause this long after the action; 0: none
};

// For each step in order: waits for its due time, reports it, runs its action, pauses after
// it. Returns the message of the first failing step that is not best effort, with no later
// step reported or run; success otherwise.
Status run_pipeline(const std::vector<PipelineStep>& steps, Clock& clock, Pacing pacing, const ProgressSink& sink);

}  // namespace gloamrift
