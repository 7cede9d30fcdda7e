// Every message of the table in every page catalogue (setup-ui/lang/, read as it is now): the
// English one says exactly what the log says, and every language has each message with the
// same placeholders, so that no message reaches a page untranslated or loses a detail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/product/message.h"

namespace gloamrift {
namespace {

const std::filesystem::path kCatalogues = GLOAMRIFT_CATALOGUE_DIR;

nlohmann::ordered_json read_catalogue(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::ordered_json::parse(in);
}

std::multiset<std::string> placeholders_of(std::string_view text) {
    std::multiset<std::string> names;
    for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        const std::string_view name = message_placeholders::name_at(text, at);
        if (message_placeholders::is_placeholder(name)) names.emplace(name);
    }
    return names;
}

TEST(MessageCatalogues, EnglishIsTheTableWordForWordInItsOrder) {
    const auto english = read_catalogue(kCatalogues / "en.json");
    ASSERT_TRUE(english.contains("messages"));
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& [key, text] : english["messages"].items()) listed.emplace_back(key, text.get<std::string>());
    std::vector<std::pair<std::string, std::string>> table;
    for (const MessageTemplate& entry : kMessageTable) table.emplace_back(entry.key, entry.english);
    EXPECT_EQ(listed, table);
}

TEST(MessageCatalogues, EveryLanguageHasEveryMessageWithItsPlaceholders) {
    size_t languages = 0;
    for (const auto& file : std::filesystem::directory_iterator(kCatalogues)) {
        if (file.path().extension() != ".json") continue;
        ++languages;
        const std::string tag = file.path().stem().string();
        const auto catalogue = read_catalogue(file.path());
        ASSERT_TRUE(catalogue.contains("messages") && catalogue["messages"].is_object()) << tag;
        const auto& messages = catalogue["messages"];
        std::set<std::string> keys;
        for (const auto& [key, text] : messages.items()) keys.insert(key);
        std::set<std::string> table_keys;
        for (const MessageTemplate& entry : kMessageTable) table_keys.emplace(entry.key);
        EXPECT_EQ(keys, table_keys) << tag;
        for (const MessageTemplate& entry : kMessageTable) {
            const auto found = messages.find(std::string(entry.key));
            if (found == messages.end()) continue;
            ASSERT_TRUE(found->is_string()) << tag << " " << entry.key;
            const std::string text = found->get<std::string>();
            EXPECT_FALSE(text.empty()) << tag << " " << entry.key;
            EXPECT_EQ(placeholders_of(text), placeholders_of(entry.english)) << tag << " " << entry.key << ": " << text;
        }
    }
    EXPECT_GE(languages, 2u) << "the catalogues in " << kCatalogues;
}

}  // namespace
}  // namespace gloamrift
