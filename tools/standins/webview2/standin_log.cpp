/*
 * Appends each record to the log file as a line of JSON text, opening and closing the file every
 * time under one process-wide lock.
 */
#include "standin_log.h"

#include <windows.h>

#include <chrono>
#include <mutex>
#include <optional>

#include "core/product/folders.h"
#include "core/win32/unique_handle.h"
#include "json_text.h"
#include "library_location.h"

namespace gloamrift::standin {
namespace {
// Looked up again for each record; a variable that is set but empty counts as unset.
std::wstring log_path() {
    const std::optional<std::wstring> path = environment_variable(L"GLOAMRIFT_WV2_STANDIN_LOG");
    return path && !path->empty() ? *path : library_folder() + L"\\standin-log.jsonl";
}
}  // namespace

long long log_time_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void log_record(const Json& record) {
    // Records come from the UI thread and from the start-up worker.
    static std::mutex mutex;
    // Built before the lock is taken, with the newline included so that one WriteFile carries the
    // whole line.
    const std::string line = json_text(record) + "\n";
    std::lock_guard lock(mutex);
    // FILE_APPEND_DATA alone makes writes land at the end of the file.
    const unique_hfile file{CreateFileW(log_path().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    DWORD written = 0;
    if (file) WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace gloamrift::standin
