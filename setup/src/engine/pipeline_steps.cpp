#include "engine/pipeline_steps.h"

#include <algorithm>
#include <utility>

#include "engine/install_progress.h"
#include "engine/uninstall_progress.h"

namespace gloamrift {

std::vector<PipelineStep> install_steps(InstallActions actions) {
    using namespace install_progress;
    return {
        {.percentage = kPreparing, .label = kPreparingLabel, .action = std::move(actions.prepare_folder)},
        {.percentage = kUnsealing,
         .label = kUnsealingLabel,
         .due = kUnsealingAt,
         .action = std::move(actions.place_game)},
        {.percentage = kUninstallRune, .label = kUninstallRuneLabel, .action = std::move(actions.place_uninstaller)},
        {.percentage = kShortcuts,
         .label = kShortcutsLabel,
         .due = kShortcutsAt,
         .best_effort = true,
         .action = std::move(actions.make_shortcuts)},
        {.percentage = kRegistering,
         .label = kRegisteringLabel,
         .due = kRegisteringAt,
         .action = std::move(actions.write_record)},
        {.percentage = kReady, .label = kReadyLabel, .due = kReadyAt, .action = std::move(actions.log_install)},
    };
}

std::vector<PipelineStep> uninstall_steps(UninstallActions actions, bool erase_saved_data) {
    using namespace uninstall_progress;
    auto stage = [](double percentage, std::string_view label, StepAction& action, std::chrono::milliseconds pause,
                    bool best_effort = true) {
        return PipelineStep{.percentage = percentage,
                            .label = label,
                            .best_effort = best_effort,
                            .action = std::move(action),
                            .pause_after = pause};
    };
    std::vector<PipelineStep> steps = {
        stage(kClosing, kClosingLabel, actions.stop_game, kClosingPause),
        stage(kShortcuts, kShortcutsLabel, actions.delete_shortcuts, kShortcutsPause),
        stage(kGameFiles, kGameFilesLabel, actions.delete_game, kGameFilesPause, false),
    };
    if (erase_saved_data) {
        steps.push_back(stage(kSavedData, kSavedDataLabel, actions.erase_saved_data, kSavedDataPause));
    }
    steps.push_back(stage(kUnregistering, kUnregisteringLabel, actions.delete_record, kUnregisteringPause));
    steps.push_back(stage(kRemoved, kRemovedLabel, actions.log_removal, {}));
    return steps;
}

Status write_in_chunks(uint64_t total, const ChunkWriter& write_chunk, const PipelineRun& run) {
    namespace figure = install_progress;
    for (uint64_t written = 0; written < total;) {
        const uint64_t size = std::min(figure::kChunkSize, total - written);
        if (Status status = write_chunk(written, size); !status.ok()) return status;
        written += size;
        const double percentage = figure::chunk_percentage(written, total);
        run.report(percentage, figure::chunk_label(percentage));
        run.wait_until(figure::chunk_wait_target(percentage));
    }
    return Status::success();
}

}  // namespace gloamrift
