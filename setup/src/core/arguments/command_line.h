// The process's own command line. Only the entry point reads it; everything else is handed
// the parsed CommandLine.
#pragma once

#include "core/arguments/args.h"

namespace gloamrift {

// The arguments as UTF-8 texts, the program's path first.
ArgList process_arguments();

}  // namespace gloamrift
