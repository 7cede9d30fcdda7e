// The display-language list as the system hands it over, and the choice made from it, over any
// bytes: every tag read is non-empty well-formed UTF-8 without a NUL, and whatever the list or a
// --lang= request holds, the choice is one of the installer's languages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "installer_languages.h"
#include "shell/language_choice.h"

namespace gloamrift {
namespace {

// The installer's languages, as the build lists them from the catalogues, read once.
const InstallerLanguages& available() {
    static const InstallerLanguages languages(GLOAMRIFT_CATALOGUE_DIR);
    return languages;
}

}  // namespace
}  // namespace gloamrift

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gloamrift;
    std::u16string units(size / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    // Without the catalogues every choice would look wrong: say so instead.
    expect(available().contains(kFallbackLanguage), "the catalogues are read, English among them");
    const std::vector<std::string> tags = language_list(units);
    for (const std::string& tag : tags) {
        expect(!tag.empty(), "no empty tag is kept");
        expect(tag.find('\0') == std::string::npos, "a tag holds no NUL");
        expect(is_well_formed_utf8(tag), "a tag is well-formed UTF-8");
    }
    expect(available().contains(choose_language(tags, available().tags())),
           "the choice is one of the installer's languages");
    const std::optional<std::string> requested = tags.empty() ? std::nullopt : std::optional<std::string>(tags.front());
    const std::string chosen = choose_setup_language(requested, tags, available().tags());
    expect(available().contains(chosen), "a requested tag never names a language the installer lacks");
    return 0;
}
