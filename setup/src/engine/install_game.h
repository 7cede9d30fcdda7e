// The install and update pipeline: the same steps for a fresh install, an update and a
// reinstall. Nothing is rolled back; a failure leaves what the earlier steps produced.
#pragma once

#include <string>

#include "core/product/installer_file.h"
#include "core/product/status.h"
#include "engine/clock.h"
#include "engine/pipeline.h"
#include "engine/progress_sink.h"
#include "engine/record_text.h"

namespace gloamrift {

// Places the game and the uninstaller in `target`, made a full path against the working
// folder first (full_path.h), makes the chosen shortcuts and writes the installation record,
// reporting 131 times to `sink`. Both placed files are read from `installer`, the file the run
// opened as it started. Paced, the run lasts at least 4.5 s by `clock`; every run
// sleeps 0.4 s on it after stopping the game.
// A game that the installer's file does not hold whole and unchanged (its checksum differs
// from the build's) is refused before it replaces anything. The game and the uninstaller are
// each written to a staging file and renamed over the old one (file_placement.h), so a run
// ended at any instant leaves each whole, old or new; the next run deletes stray staging
// files, and a run that fails deletes the one it was writing. Fails with one message for the
// user.
Status install_game(const InstallerFile& installer, const std::wstring& target, ShortcutChoice shortcuts, Pacing pacing,
                    Clock& clock, const ProgressSink& sink);

// Success when every file an install places in `target` (made a full path as install_game
// makes it) has a path that Windows' file calls take; otherwise the message that
// install_game fails with, before it makes anything.
Status check_install_folder(const std::wstring& target);

// Success when an install into `target` (made a full path as install_game makes it) fits on
// the folder's volume, or when the free space cannot be told; otherwise the message that
// install_game fails with, before it writes anything.
Status check_install_space(const InstallerFile& installer, const std::wstring& target);

// Starts folder\Gloamrift.exe detached, without WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS in its
// environment. A failure to start is ignored.
void launch_game(const std::wstring& folder);

}  // namespace gloamrift
