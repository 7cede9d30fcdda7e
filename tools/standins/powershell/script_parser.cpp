#include "script_parser.h"

#include <array>
#include <charconv>
#include <tuple>
#include <utility>

namespace gloamrift::standin {
namespace {

constexpr std::string_view kFolderQueryStart = "[Environment]::GetFolderPath(";
constexpr std::string_view kShortcutStart = "$s=(New-Object -ComObject WScript.Shell).CreateShortcut(";
constexpr std::string_view kStopStart = "Get-Process -Name ";
constexpr std::string_view kUtf8Output = "[Console]::OutputEncoding=[Text.UTF8Encoding]::new($false);";

// Bytes of the single quote that starts `text`: 1 for U+0027, 3 for the UTF-8 forms of
// U+2018 to U+201B (E2 80 98..9B), 0 when `text` does not start with one.
std::size_t quote_length(std::string_view text) {
    if (text.starts_with('\'')) return 1;
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xE2 &&
        static_cast<unsigned char>(text[1]) == 0x80 && static_cast<unsigned char>(text[2]) >= 0x98 &&
        static_cast<unsigned char>(text[2]) <= 0x9B)
        return 3;
    return 0;
}

// PowerShell reads an unquoted command argument up to a blank or an operator; the stand-in
// takes the plain subset that a process name uses and refuses wildcards.
bool is_bare_word_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

// Walks a script from left to right. Each step either consumes what it expects or records
// why it stopped; the first failure is the one reported.
class ScriptReader {
public:
    explicit ScriptReader(std::string_view script) : script_(script) {}

    bool literal(std::string_view expected) {
        if (!rest().starts_with(expected)) return fail(std::string(expected).insert(0, 1, '"') + '"');
        position_ += expected.size();
        return true;
    }

    bool quoted(std::string& value) {
        auto string = read_single_quoted(rest());
        if (!string) return fail("a closed single-quoted string");
        value = std::move(string->value);
        position_ += string->length;
        return true;
    }

    bool bare_word(std::string& value) {
        std::size_t length = 0;
        while (length < rest().size() && is_bare_word_char(rest()[length])) ++length;
        if (length == 0 || rest().starts_with('-')) return fail("a process name");
        value = std::string(rest().substr(0, length));
        position_ += length;
        return true;
    }

    bool end() { return rest().empty() || fail("the end of the script"); }

    ScriptError error() const { return ScriptError{error_}; }

private:
    std::string_view rest() const { return script_.substr(position_); }

    bool fail(const std::string& expected) {
        error_ = "script not understood at byte " + std::to_string(position_) + ": expected " + expected;
        return false;
    }

    std::string_view script_;
    std::size_t position_ = 0;
    std::string error_;
};

ParsedScript parse_folder_query(ScriptReader& reader) {
    KnownFolderQuery query;
    if (!reader.literal(kFolderQueryStart) || !reader.quoted(query.folder_name) || !reader.literal(")") ||
        !reader.end())
        return reader.error();
    return query;
}

ParsedScript parse_shortcut(ScriptReader& reader) {
    ShortcutScript shortcut;
    std::string icon_location;
    if (!reader.literal(kShortcutStart) || !reader.quoted(shortcut.shortcut_path) ||
        !reader.literal(");$s.TargetPath=") || !reader.quoted(shortcut.target_path) ||
        !reader.literal(";$s.WorkingDirectory=") || !reader.quoted(shortcut.working_directory) ||
        !reader.literal(";$s.IconLocation=") || !reader.quoted(icon_location) || !reader.literal(";$s.Description=") ||
        !reader.quoted(shortcut.description) || !reader.literal(";$s.Save()") || !reader.end())
        return reader.error();
    std::tie(shortcut.icon_path, shortcut.icon_index) = split_icon_location(icon_location);
    return shortcut;
}

ParsedScript parse_stop(ScriptReader& reader) {
    StopScript stop;
    if (!reader.literal(kStopStart) || !reader.bare_word(stop.process_name) ||
        !reader.literal(" -EA SilentlyContinue | Where-Object { $_.Path -eq ") || !reader.quoted(stop.exe_path) ||
        !reader.literal(" } | Stop-Process -Force") || !reader.end())
        return reader.error();
    return stop;
}

}  // namespace

std::optional<std::string> script_from_arguments(std::span<const std::string> arguments) {
    static constexpr std::array<std::string_view, 5> kFixed = {"-NoProfile", "-NonInteractive", "-ExecutionPolicy",
                                                               "Bypass", "-Command"};
    if (arguments.size() != kFixed.size() + 1) return std::nullopt;
    for (std::size_t i = 0; i < kFixed.size(); ++i)
        if (arguments[i] != kFixed[i]) return std::nullopt;
    return arguments.back();
}

std::optional<QuotedString> read_single_quoted(std::string_view text) {
    std::size_t position = quote_length(text);
    if (position == 0) return std::nullopt;
    std::string value;
    while (position < text.size()) {
        if (std::size_t quote = quote_length(text.substr(position)); quote != 0) {
            std::size_t second = quote_length(text.substr(position + quote));
            if (second == 0) return QuotedString{std::move(value), position + quote};
            value.append(text.substr(position + quote, second));
            position += quote + second;
        } else {
            value.push_back(text[position++]);
        }
    }
    return std::nullopt;
}

std::pair<std::string, int> split_icon_location(std::string_view location) {
    std::size_t comma = location.rfind(',');
    if (comma != std::string_view::npos) {
        std::string_view digits = location.substr(comma + 1);
        int index = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
            return {std::string(location.substr(0, comma)), index};
    }
    return {std::string(location), 0};
}

ParsedScript parse_script(std::string_view script) {
    ScriptReader reader(script);
    if (script.starts_with(kFolderQueryStart)) return parse_folder_query(reader);
    if (script.starts_with(kShortcutStart)) return parse_shortcut(reader);
    if (script.starts_with(kStopStart)) return parse_stop(reader);
    return ScriptError{
        "script not understood: it is neither the known-folder query, the shortcut script nor the "
        "stop script"};
}

OutputEncodingChoice take_output_encoding(std::string_view script) {
    if (!script.starts_with(kUtf8Output)) return {false, script};
    return {true, script.substr(kUtf8Output.size())};
}

}  // namespace gloamrift::standin
