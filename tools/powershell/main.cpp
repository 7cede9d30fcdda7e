// powershell.exe for tests: a stand-in for Windows PowerShell that carries out the three
// scripts the installer sends (known folder, shortcut, stop the game) with the Win32 and COM
// calls PowerShell would end up making. Wine's own powershell.exe does nothing. Never shipped.
//
// Exit code 0 after the script's work, 1 for an argument list or script it does not
// understand (nothing is done then) or when the work failed; messages go to standard error.

#include <windows.h>

#include <optional>
#include <string>
#include <variant>

#include "console_io.h"
#include "known_folder.h"
#include "process_stopper.h"
#include "script_parser.h"
#include "shortcut_writer.h"

namespace {

constexpr char kUsage[] =
    "usage: powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command <script>\r\n";

standin::Status run(const standin::ParsedScript& script) {
    struct Runner {
        standin::Status operator()(const standin::ScriptError& error) const { return {error.message}; }
        standin::Status operator()(const standin::KnownFolderQuery& query) const {
            return standin::print_known_folder(query);
        }
        standin::Status operator()(const standin::ShortcutScript& shortcut) const {
            return standin::write_shortcut(shortcut);
        }
        standin::Status operator()(const standin::StopScript& stop) const { return standin::stop_processes(stop); }
    };
    return std::visit(Runner{}, script);
}

}  // namespace

// The arguments come from CommandLineToArgvW, as PowerShell's own do, not from the C
// runtime's parser, whose rules for quotes differ.
int wmain(int, wchar_t**) {
    std::optional<std::string> script = standin::script_from_arguments(standin::command_line_arguments());
    if (!script) {
        standin::write_stderr(kUsage);
        return 1;
    }
    if (standin::Status status = run(standin::parse_script(*script)); !status) {
        standin::write_stderr(status.message + "\r\n");
        return 1;
    }
    return 0;
}
