// Which of the installer's languages a run speaks: the user's preferred display languages,
// in their order, each matched by language and region first and then by language alone;
// English when none of them matches.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gloamrift {

// The language the installer falls back to, and the one whose texts the others are made from.
inline constexpr std::string_view kFallbackLanguage = "en";

// The first of `preferred` (language tags such as "de-DE", "zh-Hant-TW") that one of
// `available` serves, as that available tag; kFallbackLanguage when none does. Tags compare
// without regard to case, "_" counts as "-". Chinese goes by script: Traditional ("zh-TW")
// for the Hant script or, without a script, the regions TW, HK and MO; Simplified ("zh-CN")
// otherwise.
std::string choose_language(std::span<const std::string> preferred, std::span<const std::string_view> available);

// The tags of a NUL-separated list as the system hands it over (UTF-16, ended by two NULs),
// in order, as UTF-8; empty entries and anything after the first empty one are dropped.
std::vector<std::string> language_list(std::u16string_view multi_string);

// The language a `requested` tag (from --lang=) names when one of `available` serves it,
// otherwise the choice from `preferred`.
std::string choose_setup_language(const std::optional<std::string>& requested, std::span<const std::string> preferred,
                                  std::span<const std::string_view> available);

}  // namespace gloamrift
