#include "core/command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "core/wide_text.h"

namespace gloamrift {

ArgList process_arguments() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return {};
    ArgList args;
    for (int i = 0; i < count; ++i) args.push_back(to_utf8(argv[i]));
    LocalFree(argv);
    return args;
}

bool is_uninstall_mode() { return has_switch(process_arguments(), "--uninstall"); }

}  // namespace gloamrift
