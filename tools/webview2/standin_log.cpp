/*
 * Appends each record as one JSON line to a log file, named by an environment variable or else
 * placed beside this module. The path is looked up and the file opened anew for every record, so
 * no handle stays open between calls. If the file cannot be opened, the record is dropped.
 */
#include "standin_log.h"

#include "win32_owners.h"
#include "text.h"

#include <windows.h>

#include <mutex>

namespace {
std::wstring log_path() {
    wchar_t value[MAX_PATH * 2];
    const DWORD length =
        GetEnvironmentVariableW(L"GLOAMRIFT_WV2_STANDIN_LOG", value, static_cast<DWORD>(std::size(value)));
    // Zero means unset or empty. A value too long for the 520 characters returns the size it
    // needs, such as 601 for 600 characters, and also falls back.
    if (length > 0 && length < std::size(value)) return value;
    return library_folder() + L"\\standin-log.jsonl";
}
}  // namespace

std::wstring library_folder() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&library_folder), &module);
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

void log_record(const Json& record) {
    // Records come from the UI thread and from the start-up worker.
    static std::mutex mutex;
    // Invalid UTF-8 is replaced instead of throwing, and -1 keeps the record on one line.
    const std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex);
    const unique_file file{CreateFileW(log_path().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    DWORD written = 0;
    if (file) WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
