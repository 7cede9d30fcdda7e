// The install and update pipeline: the same steps for a fresh install, an update and a
// reinstall. Nothing is rolled back; a failure leaves what the earlier steps produced.
#pragma once

#include <string>

#include "core/product/status.h"
#include "engine/machine.h"
#include "engine/pipeline.h"
#include "engine/progress_sink.h"
#include "engine/record_text.h"

namespace gloamrift {

// Places the game and the uninstaller in `target`, made a full path against the working
// folder first, makes the chosen shortcuts and writes the installation record, reporting 131
// times to `sink`. Both placed files are read from the machine's installer, the file the run
// opened as it started. Paced, the run lasts at least 4.5 s by the machine's clock; every run
// sleeps 0.4 s on it after stopping the game.
// A game that the installer's file does not hold whole and unchanged (its checksum differs
// from the build's) is refused before it replaces anything. The game and the uninstaller are
// each written to a staging file and renamed over the old one, so a run ended at any instant
// leaves each whole, old or new; the next run deletes stray staging files, and a run that
// fails deletes the one it was writing. Fails with one message for the user.
Status install_game(Machine& machine, const std::wstring& target, ShortcutChoice shortcuts, Pacing pacing,
                    const ProgressSink& sink);

// The folder an install into `target` goes to: `target` made a full path against the working
// folder, or as given when the system cannot resolve it. Resolved once, before anything uses
// it: what is recorded, logged or handed to a script must name this folder from any working
// folder (Apps & features, a shortcut, the next run), and a launch names the same folder.
std::wstring install_folder(Machine& machine, const std::wstring& target);

// Success when every file an install places in `target` (made a full path as install_game
// makes it) has a path that Windows' file calls take; otherwise the message that
// install_game fails with, before it makes anything.
Status check_install_folder(Machine& machine, const std::wstring& target);

// Success when an install into `target` (made a full path as install_game makes it) fits on
// the folder's volume, or when the free space cannot be told; otherwise the message that
// install_game fails with, before it writes anything.
Status check_install_space(Machine& machine, const std::wstring& target);

}  // namespace gloamrift
