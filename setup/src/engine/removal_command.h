// The command line of the hidden cmd.exe that deletes the installer's own file once the
// installer has ended, apart from any system call.
//
// The interpreter waits for the installer's end on its standard input, a pipe whose only
// write end the installer holds until its process ends ("set /p" reads a line, and returns at
// the end of the stream). The end of a process closes its handles a moment before its image
// is let go, so the file is deleted with a few tries about a second apart. It deletes that
// one file by a name that no install places, and nothing else.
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

struct RemovalRequest {
    std::string_view file;           // full path of the file to delete
    std::string_view system_folder;  // where the interpreter works
    std::string_view ping;           // the full path of ping.exe
};

struct RemovalCommand {
    std::string working_folder;
    std::string command;  // the text after "/d /v:off /s /c", placed on the line as it is
};

// How many times the file is tried, about a second apart.
inline constexpr int kRemovalTries = 10;

// The interpreter waits for the end of its standard input, then deletes `request.file`. A
// file whose full path cannot stand on the line is named only by the working folder, and then
// only on a drive (cmd cannot work in a share): it is deleted by its own name there. Absent
// when nothing can be deleted safely, and for a path that is not absolute or holds "." or ".."
// components.
std::optional<RemovalCommand> removal_command(const RemovalRequest& request);

}  // namespace gloamrift
