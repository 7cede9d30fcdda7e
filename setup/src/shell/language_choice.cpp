#include "shell/language_choice.h"

#include "core/text/text.h"

namespace gloamrift {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '_') c = '-';
    }
    return out;
}

// "zh-Hant-TW" as {"zh", "hant", "tw"}: lower case, split at hyphens.
std::vector<std::string> subtags(std::string_view tag) {
    std::vector<std::string> parts;
    const std::string text = lower(tag);
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('-', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Chinese is matched by its writing: the tag the installer's catalogue of that script has.
std::string chinese_by_script(const std::vector<std::string>& parts) {
    for (size_t k = 1; k < parts.size(); ++k) {
        if (parts[k] == "hant") return "zh-tw";
        if (parts[k] == "hans") return "zh-cn";
    }
    for (size_t k = 1; k < parts.size(); ++k) {
        if (parts[k] == "tw" || parts[k] == "hk" || parts[k] == "mo") return "zh-tw";
    }
    return "zh-cn";
}

std::optional<std::string> match(std::string_view tag, std::span<const std::string_view> available) {
    const std::vector<std::string> parts = subtags(tag);
    if (parts.front().empty()) return std::nullopt;
    const std::string wanted = parts.front() == "zh" ? chinese_by_script(parts) : lower(tag);
    for (const std::string_view candidate : available) {
        if (lower(candidate) == wanted) return std::string(candidate);
    }
    for (const std::string_view candidate : available) {
        if (subtags(candidate).front() == parts.front()) return std::string(candidate);
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> language_list(std::u16string_view multi_string) {
    std::vector<std::string> tags;
    while (!multi_string.empty()) {
        const size_t end = multi_string.find(u'\0');
        if (end == 0) break;
        tags.push_back(utf8_from_utf16(multi_string.substr(0, end)));
        if (end == std::u16string_view::npos) break;
        multi_string.remove_prefix(end + 1);
    }
    return tags;
}

std::string choose_language(std::span<const std::string> preferred, std::span<const std::string_view> available) {
    for (const std::string& tag : preferred) {
        if (auto chosen = match(tag, available)) return *chosen;
    }
    return std::string(kFallbackLanguage);
}

std::string choose_setup_language(const std::optional<std::string>& requested, std::span<const std::string> preferred,
                                  std::span<const std::string_view> available) {
    if (requested) {
        if (auto chosen = match(*requested, available)) return *chosen;
    }
    return choose_language(preferred, available);
}

}  // namespace gloamrift
