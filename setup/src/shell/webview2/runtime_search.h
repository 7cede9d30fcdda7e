// Where an installed (Evergreen) WebView2 Runtime is looked for, and which one is accepted.
// Platform-free: the registry and the file system are reached through the callers' functions,
// so the rules are tested natively.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gloamrift {

enum class RegistryHive {
    kMachine,  // HKEY_LOCAL_MACHINE, 32-bit view
    kUser,     // HKEY_CURRENT_USER, 32-bit view
};

// One place where EdgeUpdate may record a runtime: the key under the hive whose string value
// "EBWebView" names the runtime's version folder.
struct RuntimeRegistryLocation {
    RegistryHive hive;
    std::wstring client_state_key;  // "Software\Microsoft\EdgeUpdate\ClientState\{GUID}"
    auto operator<=>(const RuntimeRegistryLocation&) const = default;
};

// The stable runtime first, then the Beta, Dev and Canary channels; within each channel the
// machine-wide install before the user's own.
[[nodiscard]] std::vector<RuntimeRegistryLocation> runtime_search_order();

struct RuntimeVersion {
    std::array<std::uint32_t, 4> parts;
    auto operator<=>(const RuntimeVersion&) const = default;
};

// The oldest runtime that offers everything the shell calls.
inline constexpr RuntimeVersion kMinimumRuntimeVersion{{86, 0, 616, 0}};

// "a.b.c.d", four decimal numbers; nothing else is a version.
[[nodiscard]] std::optional<RuntimeVersion> parse_runtime_version(std::wstring_view text);

// <version folder>\EBWebView\x64\EmbeddedBrowserWebView.dll
[[nodiscard]] std::wstring embedded_browser_library_path(std::wstring_view version_folder);

// Reads the "EBWebView" value at a location; empty when the key or value is missing.
using ReadVersionFolder = std::function<std::optional<std::wstring>(const RuntimeRegistryLocation&)>;
using FileExists = std::function<bool(const std::wstring&)>;

// The embedded browser library of the first location, in runtime_search_order(), whose version
// folder is a full path (C:\... or \\server\share\...), is named by a version of at least
// kMinimumRuntimeVersion and holds that library.
// Empty when no runtime qualifies.
[[nodiscard]] std::optional<std::wstring> find_embedded_browser_library(const ReadVersionFolder& read_version_folder,
                                                                        const FileExists& file_exists);

}  // namespace gloamrift
