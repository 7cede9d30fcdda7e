#include "engine/shortcuts.h"

namespace gloamrift {

std::wstring known_folder(std::string_view) { return {}; }

void create_shortcut(const std::wstring&, const std::wstring&, const std::wstring&) {}

}  // namespace gloamrift
