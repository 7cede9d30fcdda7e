#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "installer_languages.h"
#include "shell/language_choice.h"

namespace gloamrift {
namespace {

// The installer's languages, as the build lists them from the catalogues.
const InstallerLanguages& available() {
    static const InstallerLanguages languages(GLOAMRIFT_CATALOGUE_DIR);
    return languages;
}

// The list the other tests choose from holds what they need: English, the fallback; Arabic, the
// language written from right to left; the pseudo-language; each tag once.
TEST(LanguageChoice, LanguagesAreTheCataloguesAndThePseudoLanguage) {
    const std::span<const std::string_view> tags = available().tags();
    for (const std::string_view tag : {kFallbackLanguage, std::string_view("ar"), kPseudoLanguage}) {
        EXPECT_TRUE(available().contains(tag)) << tag << " among the catalogues in " << GLOAMRIFT_CATALOGUE_DIR;
    }
    const std::set<std::string_view> distinct(tags.begin(), tags.end());
    EXPECT_EQ(distinct.size(), tags.size());
}

TEST(LanguageChoice, PreferredDisplayLanguagesToTheLanguageShown) {
    struct Case {
        std::vector<std::string> preferred;
        const char* chosen;
    };
    const Case cases[] = {
        // Language and region, then language alone; the first served preference wins.
        {{"de-DE"}, "de"},
        {{"de-AT", "en-US"}, "de"},
        {{"en-GB", "de-DE"}, "en"},
        {{"pt-BR"}, "pt-BR"},
        {{"pt-PT"}, "pt-BR"},
        {{"es-ES"}, "es-ES"},
        {{"es-MX"}, "es-ES"},
        {{"fr-CA"}, "fr"},
        {{"ja-JP"}, "ja"},
        {{"ko-KR"}, "ko"},
        {{"ru-RU"}, "ru"},
        {{"tr-TR"}, "tr"},
        {{"pl-PL"}, "pl"},
        {{"it-CH"}, "it"},
        // Arabic in any region, and the bare language.
        {{"ar-SA"}, "ar"},
        {{"ar-EG"}, "ar"},
        {{"ar-MA"}, "ar"},
        {{"ar-AE", "en-US"}, "ar"},
        {{"ar"}, "ar"},
        {{"AR_sa"}, "ar"},
        {{"x-unserved", "ar-DZ"}, "ar"},
        // A language the installer does not speak gives way to the next preference (private-use
        // tags, which no language will ever have)...
        {{"x-unserved", "fr-FR"}, "fr"},
        {{"x-unserved", "x-unheard", "ru-RU", "en-US"}, "ru"},
        // ... and without one, English.
        {{"x-unserved", "x-unheard"}, "en"},
        {{}, "en"},
        {{""}, "en"},
        // Chinese by its script: Traditional for Hant, TW, HK and MO; Simplified otherwise.
        {{"zh-CN"}, "zh-CN"},
        {{"zh-SG"}, "zh-CN"},
        {{"zh"}, "zh-CN"},
        {{"zh-Hans"}, "zh-CN"},
        {{"zh-Hans-HK"}, "zh-CN"},
        {{"zh-TW"}, "zh-TW"},
        {{"zh-HK"}, "zh-TW"},
        {{"zh-MO"}, "zh-TW"},
        {{"zh-Hant"}, "zh-TW"},
        {{"zh-Hant-TW"}, "zh-TW"},
        {{"zh-Hant-SG"}, "zh-TW"},
        // Tags compare without regard to case; an underscore is a hyphen.
        {{"PT-br"}, "pt-BR"},
        {{"zh_tw"}, "zh-TW"},
        {{"DE"}, "de"},
        // A language name that merely begins like one of ours is another language.
        {{"den-DK", "fr-FR"}, "fr"},
        {{"e", "de-DE"}, "de"},
        // A private-use tag names no language, whatever follows its x.
        {{"x-de", "fr-FR"}, "fr"},
        // Windows' own pseudo-locale.
        {{"qps-ploc"}, "qps-ploc"},
    };
    for (const Case& c : cases) {
        std::string list;
        for (const std::string& tag : c.preferred) list += tag + " ";
        EXPECT_EQ(choose_language(c.preferred, available().tags()), c.chosen) << list;
    }
}

TEST(LanguageChoice, RequestedLanguageOverridesTheDisplayLanguages) {
    struct Case {
        std::optional<std::string> requested;
        const char* chosen;
    };
    const std::vector<std::string> preferred = {"ja-JP", "en-US"};
    const Case cases[] = {
        {std::nullopt, "ja"},
        {"de", "de"},
        {"ko", "ko"},
        {"zh-TW", "zh-TW"},
        {"zh-HK", "zh-TW"},
        {"de-CH", "de"},
        {"qps-ploc", "qps-ploc"},
        {"ar", "ar"},
        {"ar-EG", "ar"},
        {"EN", "en"},
        // Not served, empty, or no tag at all: the display languages decide.
        {"x-unserved", "ja"},
        {"", "ja"},
        {"-de", "ja"},
        {"../de", "ja"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_setup_language(c.requested, preferred, available().tags()), c.chosen)
            << c.requested.value_or("none");
    }
}

TEST(LanguageChoice, SystemListIsSplitAtItsNuls) {
    using namespace std::string_view_literals;
    struct Case {
        std::u16string_view multi_string;
        std::vector<std::string> tags;
    };
    const Case cases[] = {
        {u"de-DE\0en-US\0\0"sv, {"de-DE", "en-US"}},
        {u"ja-JP\0\0"sv, {"ja-JP"}},
        {u"\0\0"sv, {}},
        {u""sv, {}},
        // Unterminated, or with text after the end: up to the end, or the first empty entry.
        {u"fr-FR"sv, {"fr-FR"}},
        {u"ko-KR\0\0zh-CN\0"sv, {"ko-KR"}},
        // Outside input: an unpaired surrogate becomes U+FFFD.
        {u"e\xD800\0"sv, {"e\xEF\xBF\xBD"}},
    };
    for (const Case& c : cases) EXPECT_EQ(language_list(c.multi_string), c.tags);
}

}  // namespace
}  // namespace gloamrift
