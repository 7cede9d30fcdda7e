#include "process_stopper.h"

#include <windows.h>
#include <tlhelp32.h>

#include <optional>
#include <string>

#include "win_owners.h"
#include "win_text.h"

namespace standin {
namespace {

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Process.ProcessName: the image file name with a trailing ".exe" removed.
std::wstring_view process_name(std::wstring_view image_name) {
    if (image_name.size() >= 4 && equal_ignoring_case(image_name.substr(image_name.size() - 4), L".exe"))
        image_name.remove_suffix(4);
    return image_name;
}

// What $_.Path reads: the process's image path, or nothing when the process cannot be
// opened (PowerShell then sees $null, which equals no path).
std::optional<std::wstring> image_path(DWORD process_id) {
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
    if (!process) return std::nullopt;
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        DWORD size = static_cast<DWORD>(path.size());
        if (::QueryFullProcessImageNameW(process.get(), 0, path.data(), &size)) {
            path.resize(size);
            return path;
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || path.size() >= 32768) return std::nullopt;
        path.resize(path.size() * 2);
    }
}

// Stop-Process -Force goes through Process.Kill, which ends the process with exit code -1.
Status kill_process(DWORD process_id, const std::wstring& path) {
    UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, process_id));
    if (!process || !::TerminateProcess(process.get(), static_cast<UINT>(-1)))
        return {"Stop-Process: cannot stop process " + std::to_string(process_id) + " (" + to_utf8(path) +
                "): " + os_error_text(::GetLastError())};
    return {};
}

}  // namespace

Status stop_processes(const StopScript& stop) {
    const std::wstring wanted_name = to_wide(stop.process_name);
    const std::wstring wanted_path = to_wide(stop.exe_path);
    UniqueSnapshot snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return {"Get-Process: CreateToolhelp32Snapshot failed: " + os_error_text(::GetLastError())};

    Status outcome;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        if (!equal_ignoring_case(process_name(entry.szExeFile), wanted_name)) continue;
        std::optional<std::wstring> path = image_path(entry.th32ProcessID);
        if (!path || !equal_ignoring_case(*path, wanted_path)) continue;
        if (Status killed = kill_process(entry.th32ProcessID, *path); !killed)
            outcome.message += (outcome.message.empty() ? "" : "\n") + killed.message;
    }
    return outcome;
}

}  // namespace standin
