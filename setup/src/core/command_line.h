// The process's own command line, read afresh on every call so that any part of the
// installer may ask at any time and gets the same answer.
#pragma once

#include "core/args.h"

namespace gloamrift {

// The arguments as UTF-8 texts, the program's path first.
ArgList process_arguments();

// True when the command line holds "--uninstall".
bool is_uninstall_mode();

}  // namespace gloamrift
