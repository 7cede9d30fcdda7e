#include "call_record.h"

#include <windows.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "core/product/folders.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"

namespace gloamrift::standin {
namespace {

std::wstring current_folder() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

}  // namespace

void record_call(const std::vector<std::string>& arguments) {
    const std::optional<std::wstring> file = environment_variable(L"GLOAMRIFT_PS_STANDIN_CALLS");
    if (!file || file->empty()) return;
    const nlohmann::ordered_json call = {
        {"program", to_utf8(running_executable_path().value_or(L""))},
        {"folder", to_utf8(current_folder())},
        {"arguments", arguments},
    };
    const std::string line = call.dump() + "\n";
    const unique_hfile record(CreateFileW(file->c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (record) WriteFile(record.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace gloamrift::standin
