// powershell.exe for tests: a stand-in for Windows PowerShell that carries out the three
// scripts the installer sends (known folder, shortcut, stop the game) with the Win32 and COM
// calls PowerShell would end up making. Wine's own powershell.exe does nothing. Never shipped.
//
// Like Windows PowerShell it writes its redirected output in the console's code page unless
// the script set UTF-8 (output_encoding.h); the code page can be chosen by the test. Each
// call is recorded when the test asks for it (call_record.h).
//
// Exit code 0 after the script's work, 1 for an argument list or script it does not
// understand (nothing is done then) or when the work failed; messages go to standard error.

#include <windows.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "call_record.h"
#include "console_io.h"
#include "known_folder.h"
#include "output_encoding.h"
#include "process_stopper.h"
#include "script_parser.h"
#include "shortcut_writer.h"

namespace gloamrift::standin {
namespace {

constexpr char kUsage[] =
    "usage: powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command <script>\r\n";

Status run(const ParsedScript& script, UINT code_page) {
    struct Runner {
        UINT code_page;
        Status operator()(const ScriptError& error) const { return Status::failure(error.message); }
        Status operator()(const KnownFolderQuery& query) const { return print_known_folder(query, code_page); }
        Status operator()(const ShortcutScript& shortcut) const { return write_shortcut(shortcut); }
        Status operator()(const StopScript& stop) const { return stop_processes(stop); }
    };
    return std::visit(Runner{code_page}, script);
}

// The arguments come from CommandLineToArgvW, as PowerShell's own do, not from the C
// runtime's parser, whose rules for quotes differ.
int run_powershell() {
    const std::vector<std::string> arguments = command_line_arguments();
    record_call(arguments);
    const std::optional<std::string> script = script_from_arguments(arguments);
    if (!script) {
        write_stderr(kUsage);
        return 1;
    }
    const OutputEncodingChoice encoding = take_output_encoding(*script);
    const Result<UINT> code_page = output_code_page(encoding.utf8);
    if (!code_page.ok()) {
        write_stderr(code_page.message() + "\r\n");
        return 1;
    }
    if (const Status status = run(parse_script(encoding.rest), code_page.value()); !status.ok()) {
        write_stderr(status.message() + "\r\n");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace gloamrift::standin

int wmain(int, wchar_t**) { return gloamrift::standin::run_powershell(); }
