// The command line of a hidden child, over any argument list: the standard parser hands every
// regular argument back exactly, and a NUL anywhere refuses the whole line. The input is read
// with FuzzedDataProvider: texts separated by "\ " (a literal backslash written "\\").
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/process/command_line_quote.h"
#include "fuzz_check.h"
#include "standard_argument_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace gloamrift;
    FuzzedDataProvider input(data, size);
    std::vector<std::string> texts;
    while (input.remaining_bytes() > 0) texts.push_back(input.ConsumeRandomLengthString());
    std::vector<CommandArgument> arguments;
    for (const std::string& text : texts) arguments.push_back({text});

    const std::optional<std::string> line = build_command_line("powershell.exe", arguments);
    const bool has_nul =
        std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.find('\0') != std::string::npos; });
    expect(line.has_value() == !has_nul, "a line is built exactly when no argument holds a NUL");
    if (!line) return 0;
    expect(line->starts_with("\"powershell.exe\""), "the line starts with the quoted program");
    expect(after_program(*line) == texts, "the standard parser hands every argument back as given");
    return 0;
}
