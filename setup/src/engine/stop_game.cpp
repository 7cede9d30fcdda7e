#include "engine/stop_game.h"

namespace gloamrift {

void stop_game(const std::wstring&) {}

}  // namespace gloamrift
