// Which languages the system reads from right to left: the setup window's title and the
// runtime notice follow it, so Arabic in any region must answer yes and every other language
// of the installer no.
#include <gtest/gtest.h>

#include <string>

#include "shell/native_texts.h"
#include "shell/ui_language.h"

namespace gloamrift {
namespace {

TEST(ReadingDirection, ArabicInAnyRegionReadsRightToLeft) {
    for (const char* tag : {"ar", "ar-SA", "ar-EG", "ar-MA"}) EXPECT_TRUE(reads_right_to_left(tag)) << tag;
}

TEST(ReadingDirection, EveryOtherLanguageOfTheInstallerReadsLeftToRight) {
    for (const std::string_view tag : available_languages()) {
        EXPECT_EQ(reads_right_to_left(std::string(tag)), tag == "ar") << tag;
    }
}

TEST(ReadingDirection, ATagTheSystemDoesNotKnowReadsLeftToRight) {
    for (const char* tag : {"", "xx-nope", "not a tag"}) EXPECT_FALSE(reads_right_to_left(tag)) << tag;
}

}  // namespace
}  // namespace gloamrift
