// The display-language list as the system hands it over, and the choice made from it, over any
// bytes: every tag read is non-empty well-formed UTF-8 without a NUL, and whatever the list or a
// --lang= request holds, the choice is one of the installer's languages.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "shell/language_choice.h"

namespace gloamrift {
namespace {

constexpr std::array<std::string_view, 14> kAvailable = {"en", "de", "fr", "es-ES", "it",    "pt-BR", "pl",
                                                         "ru", "tr", "ja", "ko",    "zh-CN", "zh-TW", "qps-ploc"};

bool is_available(const std::string& tag) {
    return std::find(kAvailable.begin(), kAvailable.end(), tag) != kAvailable.end();
}

}  // namespace
}  // namespace gloamrift

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gloamrift;
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    const std::vector<std::string> tags = language_list(units);
    for (const std::string& tag : tags) {
        expect(!tag.empty(), "no empty tag is kept");
        expect(tag.find('\0') == std::string::npos, "a tag holds no NUL");
        expect(is_well_formed_utf8(tag), "a tag is well-formed UTF-8");
    }
    expect(is_available(choose_language(tags, kAvailable)), "the choice is one of the installer's languages");
    const std::optional<std::string> requested = tags.empty() ? std::nullopt : std::optional<std::string>(tags.front());
    const std::string chosen = choose_setup_language(requested, tags, kAvailable);
    expect(is_available(chosen), "a requested tag never names a language the installer lacks");
    return 0;
}
