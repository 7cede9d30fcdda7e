// An interactive uninstall runs from a copy of the installer in the temporary folder, so
// that nothing runs from inside the folder that the uninstall removes.
#pragma once

#include "core/arguments/args.h"

namespace gloamrift {

// Copies the running installer to "Gloamrift-Uninstall.exe" in the temporary folder and
// starts it with the same arguments plus "--from-temp". True when the copy was started and
// this process should end; false when the uninstall should go on in place.
bool hand_over_to_temporary_copy(const ArgList& args);

}  // namespace gloamrift
