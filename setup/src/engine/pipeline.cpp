#include "engine/pipeline.h"

namespace gloamrift {

using std::chrono::milliseconds;

PipelineRun::PipelineRun(Clock& clock, Pacing pacing, const ProgressSink& sink)
    : clock_(clock), paced_(pacing == Pacing::kPaced), start_(clock.now()), sink_(sink) {}

void PipelineRun::wait_until(milliseconds offset) const {
    if (paced_) clock_.sleep_until(start_ + offset);
}

void PipelineRun::pause(milliseconds length) const {
    if (paced_) clock_.sleep_for(length);
}

Status run_pipeline(const std::vector<PipelineStep>& steps, Clock& clock, Pacing pacing, const ProgressSink& sink) {
    const PipelineRun run(clock, pacing, sink);
    for (const PipelineStep& step : steps) {
        if (step.due > milliseconds(0)) run.wait_until(step.due);
        run.report(step.percentage, step.label);
        if (Status status = step.action(run); !status.ok() && !step.best_effort) return status;
        if (step.pause_after > milliseconds(0)) run.pause(step.pause_after);
    }
    return Status::success();
}

}  // namespace gloamrift
