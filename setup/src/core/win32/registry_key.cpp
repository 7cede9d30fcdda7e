#include "core/win32/registry_key.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/win32/registry_text_rule.h"

namespace gloamrift {

RegistryKey RegistryKey::open(HKEY root, const std::wstring& path, REGSAM access) {
    unique_hkey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, access, key.put()) != ERROR_SUCCESS) return {};
    return RegistryKey(std::move(key));
}

std::optional<RegistryText> RegistryKey::read_text(const wchar_t* name) const {
    if (!key_) return std::nullopt;
    std::vector<BYTE> data(512);
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(data.size());
        const LSTATUS status = RegQueryValueExW(key_.get(), name, nullptr, &type, data.data(), &size);
        if (status == ERROR_MORE_DATA) {
            data.resize(std::max<size_t>(size, data.size() * 2));  // the value may grow between two calls
            continue;
        }
        if (status != ERROR_SUCCESS) return std::nullopt;
        if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return std::nullopt;
        RegistryText text{std::wstring(size / sizeof(wchar_t), L'\0'), type};
        std::memcpy(text.data.data(), data.data(), text.data.size() * sizeof(wchar_t));
        while (!text.data.empty() && text.data.back() == L'\0') text.data.pop_back();
        if (stops_before_its_end(std::wstring_view(text.data), type == REG_MULTI_SZ)) return std::nullopt;
        return text;
    }
}

}  // namespace gloamrift
