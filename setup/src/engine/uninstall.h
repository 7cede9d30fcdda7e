// The uninstall pipeline: stops the game, deletes the recorded shortcuts, the game and the
// record, and on request the player's saved data. Best effort throughout.
#pragma once

#include <string>

#include "core/status.h"
#include "engine/progress_sink.h"

namespace gloamrift {

// Returns the installation folder, for the deferred removal, or "Gloamrift install not
// found" when there is no installation to remove.
Result<std::wstring> run_uninstall(bool erase_saved_data, bool paced, const ProgressSink& sink);

}  // namespace gloamrift
