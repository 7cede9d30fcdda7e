// The rules by which the installer makes its folder and has what is left of it removed after it
// has ended.
#include <gtest/gtest.h>

#include "engine/folder_creation_rule.h"
#include "engine/removal_command.h"

namespace gloamrift {
namespace {

TEST(FolderCreation, AnExistingFolderIsFineWhateverTheCreateCallAnswered) {
    struct Case {
        bool parent_missing;
        PathContent there;
        CreationNext next;
    };
    const Case cases[] = {
        {false, PathContent::kFolder, CreationNext::kDone},  // "access denied" for an existing drive root
        {true, PathContent::kFolder, CreationNext::kDone},
        {false, PathContent::kOther, CreationNext::kFail},  // a file of that name
        {false, PathContent::kNothing, CreationNext::kFail},
        {true, PathContent::kNothing, CreationNext::kMakeParentFirst},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(after_refused_creation(c.parent_missing, c.there), c.next)
            << c.parent_missing << " " << static_cast<int>(c.there);
    }
}

constexpr std::string_view kSystem = "C:\\Windows\\system32";
constexpr std::string_view kPing = "C:\\Windows\\system32\\PING.EXE";

std::optional<RemovalCommand> command_for(std::string_view file, std::string_view ping = kPing) {
    return removal_command({.file = file, .system_folder = kSystem, .ping = ping});
}

// The wait for the installer's end, then kRemovalTries deletions of `file`, each after the
// first only while the file is there, a second apart; within the outer quotes that "/s" takes
// off.
std::string line_with(std::string_view file) {
    const std::string del = "del /f /q \"" + std::string(file) + "\"";
    std::string line = "\"set /p gloamrift_ended= & " + del;
    for (int i = 1; i < kRemovalTries; ++i) {
        line += " & if exist \"" + std::string(file) + "\" (\"C:\\Windows\\system32\\PING.EXE\" 127.0.0.1 -n 2 & " +
                del + ")";
    }
    return line + "\"";
}

TEST(RemovalAfterExit, WaitsForTheEndThenDeletesTheOneFileNamedByItsFullPath) {
    for (const std::string_view file : {
             "C:\\Users\\a\\Temp\\Gloamrift-Uninstall.exe",
             "D:\\Games\\Uninstall Gloamrift.exe.old",
             "D:\\Uninstall Gloamrift.exe.old",
             // cmd cannot work in a folder on a share, so nothing may be relative to its working folder.
             "\\\\server\\share\\Gloamrift\\Uninstall Gloamrift.exe.old",
             "\\\\?\\C:\\Users\\a\\Temp\\Gloamrift-Uninstall.exe",
             // Between quotes, with delayed expansion off, these are plain characters.
             "C:\\Games\\A&B ^C (D) !E! 'F' |G| <H>\\Uninstall Gloamrift.exe.old",
         }) {
        const std::optional<RemovalCommand> command = command_for(file);
        ASSERT_TRUE(command) << file;
        EXPECT_EQ(command->working_folder, kSystem) << file;
        EXPECT_EQ(command->command, line_with(file)) << file;
    }
}

TEST(RemovalAfterExit, NamesThatCmdWouldExpandNeverReachTheLine) {
    // Only the working folder names such a folder, and cmd can work only in one on a drive:
    // the file goes by its own name there.
    for (const std::string_view folder : {"C:\\Users\\100%\\Temp", "C:\\Games\\%TEMP%", "C:\\Games\\a\"b"}) {
        const std::optional<RemovalCommand> command = command_for(std::string(folder) + "\\Gloamrift-Uninstall.exe");
        ASSERT_TRUE(command) << folder;
        EXPECT_EQ(command->working_folder, folder);
        EXPECT_EQ(command->command, line_with("Gloamrift-Uninstall.exe")) << folder;
    }
    EXPECT_FALSE(command_for("\\\\server\\share\\%TEMP%\\Gloamrift-Uninstall.exe"));
    EXPECT_FALSE(command_for("C:\\Games\\Gloamrift\\100%.old"));
    EXPECT_FALSE(command_for("C:\\Games\\Gloamrift\\x.old", "C:\\%SystemRoot%\\PING.EXE"));
}

TEST(RemovalAfterExit, NothingRelativeIsEverHandedOver) {
    for (const std::string_view file : {"", "x.old", "relative\\x.old", "C:relative", "\\Games\\x.old", "C:\\Games\\..",
                                        "C:\\Games\\.\\x.old", "C:\\Games\\..\\x.old", "C:\\", "\\\\server\\share"}) {
        EXPECT_FALSE(command_for(file)) << file;
    }
    EXPECT_FALSE(command_for("C:\\Games\\x.old", "PING.EXE"));
}

}  // namespace
}  // namespace gloamrift
