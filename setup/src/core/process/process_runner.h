// Hidden helper processes: PowerShell runs whose output the installer needs, and detached
// command interpreters that outlive it. No child ever shows a console window.
//
// Both build the child's command line with build_command_line (regular arguments quoted
// for the standard parser, verbatim ones as given; a NUL anywhere is refused) and find the
// program file by the search of program_search.h (PowerShell in its fixed home first),
// never in the installer's own folder or the working folder. CREATE_UNICODE_ENVIRONMENT is always added; the
// environment is the installer's own.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/process/command_line_quote.h"
#include "core/product/setup_log.h"
#include "core/product/status.h"

namespace gloamrift {

// Runs `script` (UTF-8) in powershell.exe -NoProfile -NonInteractive -ExecutionPolicy
// Bypass -Command, hidden, with the null device as standard input and the system folder as
// its working folder, and waits for it with no time limit. PowerShell is found by
// find_powershell (program_location.h), and the script is preceded by a statement that
// makes PowerShell write UTF-8. Returns its standard output decoded and trimmed
// (child_output.h); the error stream and the exit code are not examined. When PowerShell
// cannot be started or waited for, or its output is not UTF-8, logs "ps failed: {error}" to
// `log` and returns empty text.
std::string run_powershell(std::string_view script, SetupLog& log);

// Starts `program` with `arguments` in `working_folder` (the installer's when absent) and
// `creation_flags`, and returns at once, keeping no handle to the child. No handle of the
// installer is passed on, so a child that outlives it holds none of its pipes open, except
// `standard_input` when given (inheritable), which becomes the child's standard input, its
// output streams then going to the null device. Fails with the system's error text, or with
// "program not found". Logs nothing.
Status start_detached(std::string_view program, const std::vector<CommandArgument>& arguments,
                      const std::optional<std::wstring>& working_folder, DWORD creation_flags,
                      HANDLE standard_input = nullptr);

}  // namespace gloamrift
