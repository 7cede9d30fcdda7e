// The uninstall pipeline: stops the game, deletes the recorded shortcuts, the game and the
// record, and on request the player's saved data, then the uninstaller and the folder when
// nothing else is in it. Best effort throughout, but for the game itself.
#pragma once

#include <string>

#include "core/product/status.h"
#include "engine/machine.h"
#include "engine/pipeline.h"
#include "engine/progress_sink.h"

namespace gloamrift {

// Returns the installation folder, or "Gloamrift install not found" when there is no
// installation to remove, or "couldn't remove Gloamrift.exe: {error}" when the game stays (the
// record, the uninstaller and the saved progress then stay too). Paced, each stage's work is
// followed by a pause on the machine's clock; every run sleeps 0.4 s on it after stopping the
// game.
Result<std::wstring> run_uninstall(Machine& machine, bool erase_saved_data, Pacing pacing, const ProgressSink& sink);

}  // namespace gloamrift
