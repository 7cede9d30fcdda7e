#include "core/arguments/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"

namespace gloamrift {

ArgList process_arguments() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    const unique_local_ptr<wchar_t*> owner(argv);  // one LocalAlloc block for the array and its strings
    // Read as no arguments: the window opens, and the user chooses there.
    if (!argv) return {};
    ArgList args;
    for (int i = 0; i < count; ++i) args.push_back(to_utf8(argv[i]));
    return args;
}

}  // namespace gloamrift
