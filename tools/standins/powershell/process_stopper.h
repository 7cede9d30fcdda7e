// The stop script: Get-Process -Name, Where-Object on the path, Stop-Process -Force.
#pragma once

#include "standin_status.h"
#include "script_parser.h"

namespace gloamrift::standin {

// Ends at once every process whose name (its image file name without ".exe") equals the
// script's process name and whose image path equals the script's path, both ignoring case.
// No matching process is no error; a matching process that cannot be ended is one.
Status stop_processes(const StopScript& stop);

}  // namespace gloamrift::standin
