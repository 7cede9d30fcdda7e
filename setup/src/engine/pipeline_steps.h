// The step tables of the two pipelines, side by side: what each step reports, when a paced
// run may report it, and whether its failure ends the run. The work comes in as actions, so
// building a table touches nothing on the machine.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/product/status.h"
#include "engine/pipeline.h"

namespace gloamrift {

struct InstallActions {
    StepAction prepare_folder;     // create the folder, check its drive has room, stop the game that runs from it,
                                   // drop stray staging files
    StepAction place_game;         // write the payload (reporting its chunks), move it into place
    StepAction place_uninstaller;  // copy the installer itself beside the game
    StepAction make_shortcuts;
    StepAction write_record;
    StepAction log_install;
};

// 2, 8, 82, 86, 94 and 100 percent; the shortcuts are best effort, any other failure ends
// the install. With the payload's 125 chunk reports a run reports 131 times.
std::vector<PipelineStep> install_steps(InstallActions actions);

struct UninstallActions {
    StepAction stop_game;
    StepAction delete_shortcuts;
    StepAction delete_game;       // fails when the game stays
    StepAction erase_saved_data;  // run only when the saved progress is to be erased
    StepAction delete_record;     // the record, then the uninstaller and the folder
    StepAction log_removal;
};

// 10, 35, 60, (75,) 90 and 100 percent, every step but the game's best effort: a game that
// stays ends the run there, with the record and the uninstaller in place. Without
// `erase_saved_data` the 75 step is left out entirely: no report, no work, no pause.
std::vector<PipelineStep> uninstall_steps(UninstallActions actions, bool erase_saved_data);

// Writes one chunk: `size` bytes from `offset` of the payload.
using ChunkWriter = std::function<Status(uint64_t offset, uint64_t size)>;

// The payload step's own reports: writes `total` bytes in chunks of 1 MiB (the last holds the
// remainder) and after each one reports its percentage and label, then waits (paced) until
// percentage x 45 ms. Stops at the first chunk that fails, with its message and no report.
Status write_in_chunks(uint64_t total, const ChunkWriter& write_chunk, const PipelineRun& run);

}  // namespace gloamrift
