#include "core/product/setup_log.h"

#include <windows.h>

#include <string>

#include "core/product/folders.h"
#include "core/paths/path_join.h"
#include "core/product/product_info.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {

void TempFolderLog::append(std::string_view message) {
    const std::wstring path = join_path(temp_dir(), product::kLogFile);
    const unique_hfile file(CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    // A log that cannot be opened or written has nowhere to say so; the run goes on without the line.
    if (!file) return;
    const std::string line = std::string(message) + '\n';
    DWORD written = 0;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace gloamrift
