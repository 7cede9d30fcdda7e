// The rules by which the installer makes its folder and has it removed after it has ended.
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
constexpr std::string_view kUninstaller = "Uninstall Gloamrift.exe";

std::optional<RemovalCommand> command_for(std::string_view folder, RemovalScope scope, std::string_view ping = kPing) {
    return removal_command(
        {.folder = folder, .scope = scope, .system_folder = kSystem, .ping = ping, .uninstaller = kUninstaller});
}

// What the interpreter runs after its wait, with the outer quotes that "/s" takes off.
std::string line_with(std::string_view removal) {
    return "\"\"C:\\Windows\\system32\\PING.EXE\" 127.0.0.1 -n 4 >nul & " + std::string(removal) + "\"";
}

TEST(FolderRemoval, PathsOnTheLineAreAbsoluteAndQuotedAndTheInterpreterWorksInTheSystemFolder) {
    using enum RemovalScope;
    struct Case {
        std::string_view folder;
        RemovalScope scope;
        std::string_view removal;
    };
    const Case cases[] = {
        {"C:\\Games\\Gloamrift", kWholeFolder, "rmdir /s /q \"C:\\Games\\Gloamrift\""},
        {"C:\\Games\\Gloamrift\\", kWholeFolder, "rmdir /s /q \"C:\\Games\\Gloamrift\""},
        // cmd cannot work in a folder on a share, so nothing may be relative to its working folder.
        {"\\\\server\\share\\Games\\Gloamrift", kWholeFolder, "rmdir /s /q \"\\\\server\\share\\Games\\Gloamrift\""},
        {"Z:\\Gloamrift", kWholeFolder, "rmdir /s /q \"Z:\\Gloamrift\""},
        {"\\\\?\\C:\\Games\\Gloamrift", kWholeFolder, "rmdir /s /q \"\\\\?\\C:\\Games\\Gloamrift\""},
        // Between quotes, with delayed expansion off, these are plain characters.
        {"C:\\Games\\A&B ^C (D) !E! 'F' |G| <H>", kWholeFolder,
         "rmdir /s /q \"C:\\Games\\A&B ^C (D) !E! 'F' |G| <H>\""},
        {"C:\\Users\\a\\Documents", kUninstallerOnly, "del /f /q \"C:\\Users\\a\\Documents\\Uninstall Gloamrift.exe\""},
        {"\\\\server\\share\\Mine", kUninstallerOnly, "del /f /q \"\\\\server\\share\\Mine\\Uninstall Gloamrift.exe\""},
        // A root is never removed whole, whatever it was judged to hold.
        {"D:\\", kWholeFolder, "del /f /q \"D:\\Uninstall Gloamrift.exe\""},
        {"\\\\server\\share", kWholeFolder, "del /f /q \"\\\\server\\share\\Uninstall Gloamrift.exe\""},
    };
    for (const Case& c : cases) {
        const std::optional<RemovalCommand> command = command_for(c.folder, c.scope);
        ASSERT_TRUE(command) << c.folder;
        EXPECT_EQ(command->working_folder, kSystem) << c.folder;
        EXPECT_EQ(command->command, line_with(c.removal)) << c.folder;
    }
}

TEST(FolderRemoval, NamesThatCmdWouldExpandNeverReachTheLine) {
    // Only the working folder names such a folder, and cmd can work only in one on a drive:
    // the uninstaller goes by its own name, the folder stays.
    for (const std::string_view folder : {"C:\\Games\\%TEMP%", "C:\\Games\\100%", "C:\\Games\\a\"b"}) {
        for (const RemovalScope scope : {RemovalScope::kWholeFolder, RemovalScope::kUninstallerOnly}) {
            const std::optional<RemovalCommand> command = command_for(folder, scope);
            ASSERT_TRUE(command) << folder;
            EXPECT_EQ(command->working_folder, folder);
            EXPECT_EQ(command->command, line_with("del /f /q \"Uninstall Gloamrift.exe\"")) << folder;
        }
    }
    EXPECT_FALSE(command_for("\\\\server\\share\\%TEMP%", RemovalScope::kWholeFolder));
    EXPECT_FALSE(command_for("C:\\Games\\Gloamrift", RemovalScope::kWholeFolder, "C:\\%SystemRoot%\\PING.EXE"));
}

TEST(FolderRemoval, NothingRelativeIsEverHandedOver) {
    for (const std::string_view folder : {"", "Gloamrift", "relative\\Gloamrift", "C:relative", "\\Games\\Gloamrift",
                                          "C:\\Games\\..", "C:\\Games\\.\\Gloamrift", "C:\\Games\\..\\Gloamrift"}) {
        EXPECT_FALSE(command_for(folder, RemovalScope::kWholeFolder)) << folder;
        EXPECT_FALSE(command_for(folder, RemovalScope::kUninstallerOnly)) << folder;
    }
    EXPECT_FALSE(command_for("C:\\Games\\Gloamrift", RemovalScope::kWholeFolder, "PING.EXE"));
}

}  // namespace
}  // namespace gloamrift
