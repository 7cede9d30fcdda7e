// The platform-free rules of the hidden process runner: where a program is looked for and
// how the child's output becomes text.
#include <gtest/gtest.h>

#include "core/child_output.h"
#include "core/program_search.h"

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

TEST(ChildOutput, DecodesLossilyAndTrimsWhiteSpace) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"C:\\Users\\a\\Desktop\r\n", "C:\\Users\\a\\Desktop"},
        {"\r\n  C:\\Users\\J\xc3\xb6rg \r\n\r\n", "C:\\Users\\J\xc3\xb6rg"},
        {"a\xff"
         "b\r\n",
         "a\xef\xbf\xbd"
         "b"},
        {"\xe2\x80\xa8x\xc2\xa0", "x"},  // line separator and no-break space are White_Space
        {"\xc3", "\xef\xbf\xbd"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(child_output_text(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace gloamrift
