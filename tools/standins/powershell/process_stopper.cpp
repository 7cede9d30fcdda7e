#include "process_stopper.h"

#include <windows.h>
#include <tlhelp32.h>

#include <optional>
#include <string>

#include "core/paths/file_names.h"
#include "core/win32/os_error.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"

namespace gloamrift::standin {
namespace {

// Process.ProcessName: the image file name with a trailing ".exe" removed.
std::wstring_view process_name(std::wstring_view image_name) {
    if (image_name.size() >= 4 && same_file_name(image_name.substr(image_name.size() - 4), L".exe"))
        image_name.remove_suffix(4);
    return image_name;
}

// What $_.Path reads: the process's image path, or nothing when the process cannot be
// opened (PowerShell then sees $null, which equals no path).
std::optional<std::wstring> image_path(DWORD process_id) {
    const unique_handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    if (!process) return std::nullopt;
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        DWORD size = static_cast<DWORD>(path.size());
        if (QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
            path.resize(size);
            return path;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return std::nullopt;
        path.resize(path.size() * 2);
    }
}

// Stop-Process -Force goes through Process.Kill, which ends the process with exit code -1.
Status kill_process(DWORD process_id, const std::wstring& path) {
    const unique_handle process(OpenProcess(PROCESS_TERMINATE, FALSE, process_id));
    if (!process || !TerminateProcess(process.get(), static_cast<UINT>(-1)))
        return Status::failure("Stop-Process: cannot stop process " + std::to_string(process_id) + " (" +
                               to_utf8(path) + "): " + last_os_error_text());
    return Status::success();
}

}  // namespace

Status stop_processes(const StopScript& stop) {
    const std::wstring wanted_name = to_wide(stop.process_name);
    const std::wstring wanted_path = to_wide(stop.exe_path);
    const unique_hfile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return Status::failure("Get-Process: CreateToolhelp32Snapshot failed: " + last_os_error_text());

    std::string failures;  // one line per process that could not be stopped
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        if (!same_file_name(process_name(entry.szExeFile), wanted_name)) continue;
        std::optional<std::wstring> path = image_path(entry.th32ProcessID);
        if (!path || !same_file_name(*path, wanted_path)) continue;
        if (Status killed = kill_process(entry.th32ProcessID, *path); !killed.ok())
            failures += (failures.empty() ? "" : "\n") + killed.message();
    }
    return failures.empty() ? Status::success() : Status::failure(failures);
}

}  // namespace gloamrift::standin
