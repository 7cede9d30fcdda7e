// A registry key, open for one operation and closed on every path, and the reading of its
// text values.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/win32/unique_handle.h"

namespace gloamrift {

// A text value's data as stored: UTF-16 with the NULs at its end removed; the strings of a
// REG_MULTI_SZ stay separated by NULs.
struct RegistryText {
    std::wstring data;
    DWORD type = REG_SZ;  // REG_SZ, REG_EXPAND_SZ (not expanded) or REG_MULTI_SZ
};

class RegistryKey {
public:
    RegistryKey() = default;
    explicit RegistryKey(unique_hkey key) : key_(std::move(key)) {}

    // Opens `path` below `root` with `access`; empty when it cannot be opened (a missing key
    // is a normal outcome, not an error).
    [[nodiscard]] static RegistryKey open(HKEY root, const std::wstring& path, REGSAM access = KEY_READ);

    explicit operator bool() const { return static_cast<bool>(key_); }
    HKEY get() const { return key_.get(); }

    // The value `name` when it is a text value of any length; absent when it is missing, of
    // another type or unreadable, or when it holds text past a NUL (registry_text_rule.h).
    [[nodiscard]] std::optional<RegistryText> read_text(const wchar_t* name) const;

private:
    unique_hkey key_;
};

}  // namespace gloamrift
