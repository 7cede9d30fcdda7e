#include "engine/folder_removal.h"

namespace gloamrift {

void schedule_folder_removal(const std::wstring&) {}

}  // namespace gloamrift
