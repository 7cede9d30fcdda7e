// Ending a running copy of the game, so that its executable can be replaced or deleted.
#pragma once

#include <string>

#include "engine/machine.h"

namespace gloamrift {

// Ends every running game whose executable is folder\Gloamrift.exe (copies started from
// elsewhere keep running), then sleeps 0.4 s on the machine's clock in any case. Never fails
// towards the caller.
void stop_game(Machine& machine, const std::wstring& folder);

}  // namespace gloamrift
