// [Environment]::GetFolderPath('{name}') carried out with the shell's known folders.
#pragma once

#include <windows.h>

#include "standin_status.h"
#include "script_parser.h"

namespace gloamrift::standin {

// Prints the folder and CRLF in `code_page`, as PowerShell prints a string. The name is one of the
// environment class's special-folder names, matched ignoring case; an unknown name is an
// error. A folder that the shell cannot resolve prints an empty line, as .NET then returns "".
Status print_known_folder(const KnownFolderQuery& query, UINT code_page);

}  // namespace gloamrift::standin
