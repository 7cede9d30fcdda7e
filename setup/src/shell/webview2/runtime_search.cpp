#include "shell/webview2/runtime_search.h"

#include <limits>

#include "core/paths/path_rules.h"

namespace gloamrift {

namespace {
// EdgeUpdate's application ids of the WebView2 Runtime and of the Edge preview channels, which
// can also host a web view.
constexpr std::wstring_view kChannelAppIds[] = {
    L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",  // WebView2 Runtime (stable)
    L"{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",  // Beta
    L"{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}",  // Dev
    L"{65C35B14-6C1D-4122-AC46-7148CC9D6497}",  // Canary
};

constexpr std::wstring_view kClientStateRoot = L"Software\\Microsoft\\EdgeUpdate\\ClientState\\";

std::optional<std::uint32_t> parse_number(std::wstring_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - L'0');
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}
}  // namespace

std::vector<RuntimeRegistryLocation> runtime_search_order() {
    std::vector<RuntimeRegistryLocation> order;
    for (std::wstring_view app_id : kChannelAppIds) {
        std::wstring key{kClientStateRoot};
        key += app_id;
        order.push_back({RegistryHive::kMachine, key});
        order.push_back({RegistryHive::kUser, key});
    }
    return order;
}

std::optional<RuntimeVersion> parse_runtime_version(std::wstring_view text) {
    RuntimeVersion version{};
    for (std::size_t index = 0; index < version.parts.size(); ++index) {
        const bool last = index + 1 == version.parts.size();
        const auto dot = text.find(L'.');
        if (last != (dot == std::wstring_view::npos)) return std::nullopt;
        const auto part = parse_number(text.substr(0, dot));
        if (!part) return std::nullopt;
        version.parts[index] = *part;
        text = last ? std::wstring_view{} : text.substr(dot + 1);
    }
    return version;
}

std::wstring embedded_browser_library_path(std::wstring_view version_folder) {
    std::wstring path{without_trailing_separators(version_folder)};
    path += L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
    return path;
}

std::optional<std::wstring> find_embedded_browser_library(const ReadVersionFolder& read_version_folder,
                                                          const FileExists& file_exists) {
    for (const RuntimeRegistryLocation& location : runtime_search_order()) {
        const std::optional<std::wstring> folder = read_version_folder(location);
        // The library is loaded by its full path alone (loader.cpp): a relative folder is no runtime.
        if (!folder || !is_absolute_folder(std::wstring_view(*folder))) continue;
        const std::optional<RuntimeVersion> version = parse_runtime_version(last_component(std::wstring_view(*folder)));
        if (!version || *version < kMinimumRuntimeVersion) continue;
        std::wstring library = embedded_browser_library_path(*folder);
        if (file_exists(library)) return library;
    }
    return std::nullopt;
}

}  // namespace gloamrift
