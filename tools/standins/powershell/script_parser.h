// Reads the command line and the scripts that the installer hands to Windows PowerShell,
// so that the test stand-in can carry them out without PowerShell. Platform-free: it works
// on UTF-8 text and is unit-tested natively.
//
// Only the three one-line scripts the installer writes are understood (each may be preceded
// by the statement that sets UTF-8 output), each parsed
// completely before anything is done; every other text is an error. A path whose quoting is
// wrong therefore turns into an error instead of into script, which is how the installer's
// tests see that a folder name cannot inject commands.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace gloamrift::standin {

// [Environment]::GetFolderPath('{folder_name}')
struct KnownFolderQuery {
    std::string folder_name;
};

// $s=(New-Object -ComObject WScript.Shell).CreateShortcut('{shortcut_path}');
// $s.TargetPath='...';$s.WorkingDirectory='...';$s.IconLocation='...';$s.Description='...';$s.Save()
struct ShortcutScript {
    std::string shortcut_path;
    std::string target_path;
    std::string working_directory;
    std::string icon_path;  // the icon location without its ",index" suffix
    int icon_index = 0;
    std::string description;

    bool operator==(const ShortcutScript&) const = default;
};

// Get-Process -Name {process_name} -EA SilentlyContinue |
// Where-Object { $_.Path -eq '{exe_path}' } | Stop-Process -Force
struct StopScript {
    std::string process_name;
    std::string exe_path;
};

// Why a script was refused; names the byte offset where reading stopped.
struct ScriptError {
    std::string message;
};

using ParsedScript = std::variant<ScriptError, KnownFolderQuery, ShortcutScript, StopScript>;

// The script when `arguments` (the command line without the program name) are exactly
// -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command <script>; nullopt otherwise.
std::optional<std::string> script_from_arguments(std::span<const std::string> arguments);

// A PowerShell single-quoted string at the start of `text`. Any of ' ‘ ’ ‚ ‛ opens and
// closes it, two of them in a row stand for the second one, and nothing else is special.
// `length` counts the bytes read, both quotes included. nullopt when `text` does not start
// with a quote or the string is not closed.
struct QuotedString {
    std::string value;
    std::size_t length = 0;
};
std::optional<QuotedString> read_single_quoted(std::string_view text);

// Splits a WScript.Shell icon location "path,index" at its last comma when what follows is
// a whole number; otherwise the whole text is the path and the index is 0.
std::pair<std::string, int> split_icon_location(std::string_view location);

ParsedScript parse_script(std::string_view script);

// [Console]::OutputEncoding=[Text.UTF8Encoding]::new($false); at the start of a script makes
// PowerShell write its output in UTF-8 instead of the console's code page. `rest` is the
// script after that statement, or the whole script without it.
struct OutputEncodingChoice {
    bool utf8 = false;
    std::string_view rest;
};
OutputEncodingChoice take_output_encoding(std::string_view script);

}  // namespace gloamrift::standin
