#include "core/arguments/args.h"

#include <algorithm>
#include <cstdio>

#include "core/text/text.h"
#include "core/text/unicode.h"

namespace gloamrift {
namespace {

void append_escaped(std::string& out, char32_t c) {
    switch (c) {
        case '\\': out += "\\\\"; return;
        case '"': out += "\\\""; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        case '\n': out += "\\n"; return;
        case '\0': out += "\\0"; return;
        default: break;
    }
    if (is_printable(c) && !is_grapheme_extend(c)) {
        append_utf8(out, c);
        return;
    }
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(c));
    out += escape;
}

}  // namespace

bool has_switch(const ArgList& args, std::string_view text) {
    return std::any_of(args.begin(), args.end(), [&](const std::string& arg) { return arg == text; });
}

std::optional<std::string> arg_value(const ArgList& args, std::string_view prefix) {
    for (const std::string& arg : args) {
        if (!arg.starts_with(prefix)) continue;
        std::string_view value = std::string_view(arg).substr(prefix.size());
        const size_t first = value.find_first_not_of('"');
        if (first == std::string_view::npos) return std::string();
        const size_t last = value.find_last_not_of('"');
        return std::string(value.substr(first, last - first + 1));
    }
    return std::nullopt;
}

bool is_silent(const ArgList& args) {
    return has_switch(args, "/S") || has_switch(args, "/s") || has_switch(args, "--silent");
}

bool is_uninstall_mode(const ArgList& args) { return has_switch(args, "--uninstall"); }

CommandLine parse_command_line(ArgList args) {
    CommandLine line;
    line.silent = is_silent(args);
    line.uninstall = is_uninstall_mode(args);
    line.from_temp = has_switch(args, "--from-temp");
    line.args = std::move(args);
    return line;
}

std::string render_args(const ArgList& args) {
    std::string out = "[";
    for (size_t i = 1; i < args.size(); ++i) {
        if (i > 1) out += ", ";
        out += '"';
        for (char32_t c : code_points_from_utf8(args[i])) append_escaped(out, c);
        out += '"';
    }
    out += ']';
    return out;
}

std::string first_log_line(std::string_view version, const ArgList& args) {
    return "setup v" + std::string(version) + " args " + render_args(args);
}

}  // namespace gloamrift
