#include "core/process/process_start.h"

#include "core/win32/os_error.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {

Status start_detached_process(const DetachedStart& start) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring command_line = start.command_line;  // CreateProcessW may write into it
    DWORD flags = start.creation_flags;
    if (start.environment) flags |= CREATE_UNICODE_ENVIRONMENT;
    if (!CreateProcessW(start.application.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags,
                        const_cast<wchar_t*>(start.environment),
                        start.working_folder ? start.working_folder->c_str() : nullptr, &startup, &info)) {
        return Status::failure(last_os_error_text());
    }
    unique_handle process(info.hProcess);
    unique_handle thread(info.hThread);
    return Status::success();
}

}  // namespace gloamrift
