// Ending a running copy of the game, so that its executable can be replaced or deleted.
#pragma once

#include <string>

namespace gloamrift {

// Ends every running game whose executable is folder\Gloamrift.exe (copies started from
// elsewhere keep running), then pauses 0.4 s in any case. Never fails towards the caller.
void stop_game(const std::wstring& folder);

}  // namespace gloamrift
