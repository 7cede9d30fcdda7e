// The install and update pipeline: the same steps for a fresh install, an update and a
// reinstall. Nothing is rolled back; a failure leaves what the earlier steps produced.
#pragma once

#include <string>

#include "core/status.h"
#include "engine/progress_sink.h"

namespace gloamrift {

// Places the game and the uninstaller in `folder` (used as received), makes the chosen
// shortcuts and writes the installation record, reporting 131 times to `sink`. When
// `paced`, the run lasts at least 4.5 s. Fails with one message for the user.
Status install_game(const std::wstring& folder, bool desktop, bool startmenu, bool paced, const ProgressSink& sink);

// Starts folder\Gloamrift.exe detached, without WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS in its
// environment. A failure to start is ignored.
void launch_game(const std::wstring& folder);

}  // namespace gloamrift
