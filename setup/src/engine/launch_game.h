// Starting the installed game when an install finishes.
#pragma once

#include <string>

namespace gloamrift {

// Starts folder\Gloamrift.exe detached, without WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS in its
// environment. A failure to start is ignored.
void launch_game(const std::wstring& folder);

}  // namespace gloamrift
