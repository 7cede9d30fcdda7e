// Ending a running copy of the game, so that its executable can be replaced or deleted.
#pragma once

#include <string>

#include "engine/clock.h"

namespace gloamrift {

// Ends every running game whose executable is folder\Gloamrift.exe (copies started from
// elsewhere keep running), then sleeps 0.4 s on `clock` in any case. Never fails towards the
// caller.
void stop_game(const std::wstring& folder, Clock& clock);

}  // namespace gloamrift
