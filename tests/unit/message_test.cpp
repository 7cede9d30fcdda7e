// The messages of failures: their English text as the log and the silent runs write it, and
// the form in which the pages receive them.
#include <gtest/gtest.h>

#include <set>

#include "core/product/message.h"
#include "shell/message_json.h"

namespace gloamrift {
namespace {

const Message kAccessDenied = system_error_message("Access is denied. (os error 5)");

TEST(Message, EnglishTextWithEveryDetailInPlace) {
    struct Case {
        Message message;
        const char* english;
    };
    const Case cases[] = {
        {make_message<MessageId::kCouldntCreate>("C:\\Games\\Gloamrift", kAccessDenied),
         "Couldn't create C:\\Games\\Gloamrift: Access is denied. (os error 5)"},
        {make_message<MessageId::kPathTooLong>("C:\\Deep", "C:\\Deep\\Gloamrift.exe.new", std::size_t{260},
                                               std::size_t{259}),
         "Couldn't install to C:\\Deep: the path is too long for Windows. C:\\Deep\\Gloamrift.exe.new would have 260 "
         "characters, and Windows allows 259. Choose a shorter folder."},
        // A message inside a message reads as one sentence.
        {make_message<MessageId::kInstallerDamaged>(make_message<MessageId::kGameFailsChecksum>()),
         "The installer is damaged (the game inside it fails its checksum). Download Gloamrift Setup again; the "
         "installed game was not changed."},
        {make_message<MessageId::kWriteFailed>(make_message<MessageId::kWriteAcceptedNothing>()),
         "Write failed: failed to write whole buffer"},
        // A placeholder that appears twice takes one detail.
        {make_message<MessageId::kArgumentMissing>("dir", "install"),
         "invalid args `dir` for command `install`: command install missing required key dir"},
        // Details are never read as templates: braces and line breaks in them stay as they are.
        {make_message<MessageId::kCouldntWrite>("C:\\{error}\\{folder}", system_error_message("Line one.\r\nTwo {x}")),
         "Couldn't write to C:\\{error}\\{folder}: Line one.\r\nTwo {x}"},
        {make_message<MessageId::kInstallNotFound>(), "Gloamrift install not found"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.message.text(), c.english);
}

TEST(Message, TableKeysAreDistinctNamesAndEveryPlaceholderIsNamed) {
    std::set<std::string_view> keys;
    for (const MessageTemplate& entry : kMessageTable) {
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        EXPECT_TRUE(message_placeholders::is_placeholder(entry.key)) << entry.key;
        // Every brace opens a placeholder of a name: a page would show a stray one as it is.
        size_t braces = 0;
        for (const char c : entry.english) braces += c == '{';
        size_t placeholders = 0;
        for (size_t at = entry.english.find('{'); at != std::string_view::npos; at = entry.english.find('{', at + 1)) {
            placeholders += message_placeholders::is_placeholder(message_placeholders::name_at(entry.english, at));
        }
        EXPECT_EQ(placeholders, braces) << entry.key;
    }
}

TEST(MessageJson, KeyDetailsByNameAndTheEnglishText) {
    const Message message = make_message<MessageId::kCouldntCreate>("Q:\\nowhere", kAccessDenied);
    EXPECT_EQ(message_json(message).dump(),
              R"j({"message":"Couldn't create Q:\\nowhere: Access is denied. (os error 5)","id":"couldnt_create",)j"
              R"j("details":{"folder":"Q:\\nowhere","error":{"message":"Access is denied. (os error 5)",)j"
              R"j("id":"system_error","details":{"error":"Access is denied. (os error 5)"}}}})j");

    // Counts stay numbers, so that a page writes them as its language writes numbers.
    const auto too_long = message_json(
        make_message<MessageId::kPathTooLong>("C:\\D", "C:\\D\\Gloamrift.exe", std::size_t{262}, std::size_t{259}));
    EXPECT_EQ(too_long["details"].dump(),
              R"j({"folder":"C:\\D","file":"C:\\D\\Gloamrift.exe","length":262,"limit":259})j");

    EXPECT_EQ(message_json(make_message<MessageId::kPipelineUnderWay>()).dump(),
              R"j({"message":"An install or uninstall is already running. Wait until it has finished, then try )j"
              R"j(again.","id":"pipeline_under_way","details":{}})j");
}

}  // namespace
}  // namespace gloamrift
