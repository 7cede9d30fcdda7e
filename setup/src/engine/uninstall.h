// The uninstall pipeline: stops the game, deletes the recorded shortcuts, the game and the
// record, and on request the player's saved data. Best effort throughout.
#pragma once

#include <string>

#include "core/product/status.h"
#include "engine/clock.h"
#include "engine/pipeline.h"
#include "engine/progress_sink.h"

namespace gloamrift {

// Returns the installation folder, for the deferred removal, or "Gloamrift install not
// found" when there is no installation to remove. Paced, each stage's work is followed by a
// pause on `clock`; every run sleeps 0.4 s on it after stopping the game.
Result<std::wstring> run_uninstall(bool erase_saved_data, Pacing pacing, Clock& clock, const ProgressSink& sink);

}  // namespace gloamrift
