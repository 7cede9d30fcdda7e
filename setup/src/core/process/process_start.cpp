#include "core/process/process_start.h"

#include <optional>
#include <vector>

#include "core/process/inherited_handles.h"
#include "core/win32/os_error.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {

Status start_detached_process(const DetachedStart& start) {
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    DWORD flags = start.creation_flags;
    if (start.environment) flags |= CREATE_UNICODE_ENVIRONMENT;

    unique_hfile null_output;
    std::optional<InheritedHandles> handle_list;
    if (start.standard_input) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        null_output.reset(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                      OPEN_EXISTING, 0, nullptr));
        if (!null_output) return Status::failure(last_os_error());
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdInput = start.standard_input;
        startup.StartupInfo.hStdOutput = null_output.get();
        startup.StartupInfo.hStdError = null_output.get();
        handle_list.emplace(std::vector<HANDLE>{start.standard_input, null_output.get()});
        if (handle_list->get()) {
            startup.lpAttributeList = handle_list->get();
            flags |= EXTENDED_STARTUPINFO_PRESENT;
        }
    }

    PROCESS_INFORMATION info{};
    std::wstring command_line = start.command_line;  // CreateProcessW may write into it
    if (!CreateProcessW(start.application.c_str(), command_line.data(), nullptr, nullptr,
                        start.standard_input != nullptr, flags, const_cast<wchar_t*>(start.environment),
                        start.working_folder ? start.working_folder->c_str() : nullptr, &startup.StartupInfo, &info)) {
        return Status::failure(last_os_error());
    }
    unique_handle process(info.hProcess);
    unique_handle thread(info.hThread);
    return Status::success();
}

}  // namespace gloamrift
