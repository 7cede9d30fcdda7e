// The command line of the hidden cmd.exe that removes the installation folder after the
// installer has ended, apart from any system call.
//
// cmd.exe reads its command line by rules of its own ("cmd /?"): it expands %NAME% anywhere
// on the line, between double quotes or not, and nothing turns that off; it expands !NAME!
// only with delayed expansion, which "/v:off" turns off; between double quotes & | < > ^ ( )
// are plain characters. So a path goes on the line only between double quotes, and only
// when it holds no '%', no '"' and no control character; "/s" makes cmd take off exactly the
// outer pair of quotes around the command, whatever the command holds.
//
// Every path on the line is absolute and the interpreter works in the system folder: it can
// always use that as its working folder (a folder on a share it cannot, and would run in the
// Windows folder instead), and no one can plant a program there. ping is named by its full
// path, so cmd searches nowhere for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gloamrift {

enum class RemovalScope {
    kWholeFolder,      // the folder holds only what the installer put there
    kUninstallerOnly,  // anything else is the user's: only the uninstaller goes
};

struct RemovalRequest {
    std::string_view folder;  // the installation folder's full path
    RemovalScope scope = RemovalScope::kUninstallerOnly;
    std::string_view system_folder;  // where the interpreter works
    std::string_view ping;           // the full path of ping.exe
    std::string_view uninstaller;    // the uninstaller's file name
};

struct RemovalCommand {
    std::string working_folder;
    std::string command;  // the text after "/d /v:off /s /c", placed on the line as it is
};

// The interpreter waits about three seconds, then removes what `request` allows. A folder
// whose full path cannot stand on the line is named only by the working folder, and then
// only on a drive (cmd cannot work in a share): the uninstaller is removed by its own name
// there, or nothing is. A root is never removed whole. Absent when nothing can be removed
// safely, and for a folder that is not absolute or holds "." or ".." components.
std::optional<RemovalCommand> removal_command(const RemovalRequest& request);

}  // namespace gloamrift
