// The platform-free rules of the hidden process runner: where a program is looked for and
// how the child's output becomes text.
#include <gtest/gtest.h>

#include <optional>

#include "core/process/child_output.h"
#include "core/process/program_search.h"

namespace gloamrift {
namespace {

using Folders = std::vector<std::string>;

TEST(ProgramSearch, SystemThenWindowsThenAbsolutePathFolders) {
    EXPECT_EQ(program_search_folders<char>("C:\\Windows\\system32", "C:\\Windows",
                                           "C:\\bin;;\"C:\\Program Files\\x\";D:/tools;\\\\srv\\share\\bin"),
              (Folders{"C:\\Windows\\system32", "C:\\Windows", "C:\\bin", "C:\\Program Files\\x", "D:/tools",
                       "\\\\srv\\share\\bin"}));
    EXPECT_EQ(program_search_folders<char>("C:\\Windows\\system32", "C:\\Windows", ""),
              (Folders{"C:\\Windows\\system32", "C:\\Windows"}));
}

TEST(ProgramSearch, RelativePathEntriesWouldReachTheWorkingFolderAndAreSkipped) {
    EXPECT_EQ(program_search_folders<char>("S", "W", ".;bin;..\\x;\\tools;C:tools;C:;\"\";C:\\ok"),
              (Folders{"S", "W", "C:\\ok"}));
}

TEST(ChildOutput, TakesWellFormedUtf8AndTrimsWhiteSpace) {
    struct Case {
        std::string bytes;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"C:\\Users\\a\\Desktop\r\n", "C:\\Users\\a\\Desktop"},
        {"\r\n  C:\\Users\\J\xc3\xb6rg \r\n\r\n", "C:\\Users\\J\xc3\xb6rg"},
        {"\xe2\x80\xa8x\xc2\xa0", "x"},  // line separator and no-break space are White_Space
        {"\xef\xbb\xbf\xd0\xa0\xd0\xb0\xd0\xb1\r\n", "\xd0\xa0\xd0\xb0\xd0\xb1"},  // a byte order mark is skipped
        {"\xef\xbf\xbd", "\xef\xbf\xbd"},                                          // U+FFFD written as such is text
        {"", ""},
        // What an OEM code page makes of "\u00c1rea" (850) and "\u0420\u0430\u0431" (866).
        {"C:\\\xb5rea\r\n", std::nullopt},
        {"C:\\\x90\xa0\xa1\r\n", std::nullopt},
        {"a\xff"
         "b\r\n",
         std::nullopt},
        {"\xc3", std::nullopt},
        {"\xed\xa0\x80", std::nullopt},  // an encoded surrogate
        {"\xc0\xaf", std::nullopt},      // an overlong form
    };
    for (const Case& c : cases) EXPECT_EQ(child_output_text(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace gloamrift
