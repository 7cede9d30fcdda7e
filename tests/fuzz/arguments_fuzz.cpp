// The command-line rules and the first log line, over any argument list. The input is read
// with FuzzedDataProvider: texts separated by "\ " (a literal backslash written "\\"), the
// program's path first.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/arguments/args.h"
#include "core/text/text.h"
#include "core/text/unicode.h"
#include "fuzz_check.h"

namespace gloamrift {
namespace {

// One quoted text of the rendering, from just after its opening quote; `at` ends after its
// closing quote. Absent when the escapes do not read back.
std::optional<std::string> read_quoted(std::string_view rendering, size_t& at) {
    std::string text;
    while (at < rendering.size()) {
        const char c = rendering[at++];
        if (c == '"') return text;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (at >= rendering.size()) return std::nullopt;
        const char escaped = rendering[at++];
        switch (escaped) {
            case '\\': text += '\\'; continue;
            case '"': text += '"'; continue;
            case 't': text += '\t'; continue;
            case 'r': text += '\r'; continue;
            case 'n': text += '\n'; continue;
            case '0': text += '\0'; continue;
            case 'u': break;
            default: return std::nullopt;
        }
        const size_t close = rendering.find('}', at);
        if (rendering.substr(at, 1) != "{" || close == std::string_view::npos || close - at < 2 || close - at > 7) {
            return std::nullopt;
        }
        const std::string digits(rendering.substr(at + 1, close - at - 1));
        if (digits.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
        const auto code_point = static_cast<char32_t>(std::stoul(digits, nullptr, 16));
        // Only what cannot be shown is escaped, and the short escapes are used where they exist.
        expect(!is_printable(code_point) || is_grapheme_extend(code_point), "a \\u{..} escape hides nothing showable");
        expect(std::u32string_view(U"\\\"\t\r\n").find(code_point) == std::u32string_view::npos && code_point != 0,
               "a \\u{..} escape is not used where a short escape exists");
        append_utf8(text, code_point);
        at = close + 1;
    }
    return std::nullopt;
}

// The texts of a rendering "[\"a\", \"b\"]"; absent when it is not one.
std::optional<ArgList> read_rendering(std::string_view rendering) {
    if (!rendering.starts_with('[') || !rendering.ends_with(']')) return std::nullopt;
    ArgList texts;
    size_t at = 1;
    const size_t end = rendering.size() - 1;
    while (at < end) {
        if (!texts.empty()) {
            if (rendering.substr(at, 2) != ", ") return std::nullopt;
            at += 2;
        }
        if (rendering.substr(at, 1) != "\"") return std::nullopt;
        ++at;
        std::optional<std::string> text = read_quoted(rendering.substr(0, end), at);
        if (!text) return std::nullopt;
        texts.push_back(std::move(*text));
    }
    return texts;
}

// `text` as the rendering sees it: each invalid UTF-8 sequence as U+FFFD.
std::string well_formed(std::string_view text) {
    std::string out;
    for (const char32_t c : code_points_from_utf8(text)) append_utf8(out, c);
    return out;
}

void check_first_log_line(const ArgList& args) {
    constexpr std::string_view kStart = "setup v0.1.5.26 args ";
    const std::string line = first_log_line("0.1.5.26", args);
    expect(line.starts_with(kStart), "the line starts with the version");
    const std::string_view rendering = std::string_view(line).substr(kStart.size());
    expect(is_well_formed_utf8(rendering), "the line is well-formed UTF-8");
    for (const char32_t c : code_points_from_utf8(rendering)) {
        expect(is_printable(c) && !is_grapheme_extend(c),
               "the line shows no control, invisible or combining character");
    }
    const std::optional<ArgList> read_back = read_rendering(rendering);
    expect(read_back.has_value(), "the rendering is a list of quoted texts");
    expect(read_back->size() + 1 == std::max<size_t>(args.size(), 1), "every argument but the program is shown");
    for (size_t i = 0; i < read_back->size(); ++i) {
        expect((*read_back)[i] == well_formed(args[i + 1]), "each argument reads back as given");
    }
}

void check_value(const ArgList& args, std::string_view prefix) {
    const std::optional<std::string> value = arg_value(args, prefix);
    const auto first =
        std::find_if(args.begin(), args.end(), [&](const std::string& a) { return a.starts_with(prefix); });
    expect(value.has_value() == (first != args.end()), "a value is found exactly when an argument has the prefix");
    if (!value) return;
    expect(!value->starts_with('"') && !value->ends_with('"'), "a value has no enclosing quotes");
    // The first such argument is the prefix, quotes, the value, quotes.
    const std::string_view rest = std::string_view(*first).substr(prefix.size());
    const size_t start = std::min(rest.find_first_not_of('"'), rest.size());
    expect(rest.substr(start, value->size()) == *value, "the value is the text after the leading quotes");
    const std::string_view after = rest.substr(start + value->size());
    expect(after.find_first_not_of('"') == std::string_view::npos, "only quotes follow the value");
}

}  // namespace
}  // namespace gloamrift

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gloamrift;
    FuzzedDataProvider input(data, size);
    ArgList args;
    while (input.remaining_bytes() > 0) args.push_back(input.ConsumeRandomLengthString());
    check_first_log_line(args);
    check_value(args, "/D=");
    check_value(args, "--dir=");
    const CommandLine command_line = parse_command_line(args);
    expect(command_line.args == args, "the command line keeps every argument");
    return 0;
}
