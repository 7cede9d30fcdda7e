#include <gtest/gtest.h>

#include "core/win32/os_error_format.h"
#include "core/paths/path_join.h"

namespace gloamrift {
namespace {

TEST(JoinPath, WindowsRule) {
    struct Case {
        const char* left;
        const char* right;
        const char* joined;
    };
    for (const Case& c :
         {Case{"C:\\Users\\a\\AppData\\Local", "Programs", "C:\\Users\\a\\AppData\\Local\\Programs"},
          Case{"C:\\Temp\\", "gloamrift-setup.log", "C:\\Temp\\gloamrift-setup.log"},
          Case{"C:/Temp/", "x", "C:/Temp/x"}, Case{"C:", "Games", "C:Games"}, Case{"d:", "Games", "d:Games"},
          Case{"C:\\", "Gloamrift", "C:\\Gloamrift"}, Case{"", "Gloamrift.lnk", "Gloamrift.lnk"},
          Case{"relative", "Gloamrift.exe", "relative\\Gloamrift.exe"},
          Case{"\\\\server\\share", "x", "\\\\server\\share\\x"}}) {
        EXPECT_EQ(join_path(std::string_view(c.left), std::string_view(c.right)), c.joined) << c.left;
    }
    EXPECT_EQ(join_path(std::wstring_view(L"C:\\Games"), std::wstring_view(L"Gloamrift.exe")),
              L"C:\\Games\\Gloamrift.exe");
}

TEST(FormatOsError, DropsTheTrailingLineBreakAndAddsTheCode) {
    EXPECT_EQ(format_os_error("Access is denied.\r\n", 5), "Access is denied. (os error 5)");
    EXPECT_EQ(format_os_error("There is not enough space on the disk.\n", 112),
              "There is not enough space on the disk. (os error 112)");
    EXPECT_EQ(format_os_error("Line one.\r\nLine two.\r\n", 1), "Line one.\r\nLine two. (os error 1)");
    EXPECT_EQ(format_os_error("", 0), " (os error 0)");
    EXPECT_EQ(format_os_error("Unspecified error\r\n", 0x80004005), "Unspecified error (os error -2147467259)");
}

}  // namespace
}  // namespace gloamrift
