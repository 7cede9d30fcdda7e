#include "shell/webview2/runtime_search.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace gloamrift {
namespace {
const std::wstring stable_key = L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
const std::wstring beta_key = L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}";
const std::wstring dev_key = L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}";
const std::wstring canary_key = L"Software\\Microsoft\\EdgeUpdate\\ClientState\\{65C35B14-6C1D-4122-AC46-7148CC9D6497}";

TEST(RuntimeSearchOrder, StableBeforePreviewsMachineBeforeUserWithinEachChannel) {
    const std::vector<RuntimeRegistryLocation> expected = {
        {RegistryHive::kMachine, stable_key}, {RegistryHive::kUser, stable_key}, {RegistryHive::kMachine, beta_key},
        {RegistryHive::kUser, beta_key},      {RegistryHive::kMachine, dev_key}, {RegistryHive::kUser, dev_key},
        {RegistryHive::kMachine, canary_key}, {RegistryHive::kUser, canary_key},
    };
    EXPECT_EQ(runtime_search_order(), expected);
}

TEST(ParseRuntimeVersion, AcceptsExactlyFourDecimalNumbers) {
    const std::pair<const wchar_t*, std::optional<RuntimeVersion>> cases[] = {
        {L"120.0.2210.91", RuntimeVersion{{120, 0, 2210, 91}}},
        {L"86.0.616.0", RuntimeVersion{{86, 0, 616, 0}}},
        {L"4294967295.0.0.1", RuntimeVersion{{4294967295u, 0, 0, 1}}},
        {L"", std::nullopt},
        {L"120.0.2210", std::nullopt},
        {L"120.0.2210.91.1", std::nullopt},
        {L"120..2210.91", std::nullopt},
        {L"120.0.2210.", std::nullopt},
        {L"v120.0.2210.91", std::nullopt},
        {L"120.0.2210.91 ", std::nullopt},
        {L"-1.0.0.0", std::nullopt},
        {L"4294967296.0.0.0", std::nullopt},
        {L"Application", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parse_runtime_version(text), expected) << std::wstring(text).size() << " chars";
}

// A registry of "EBWebView" values and a set of existing files, both fake.
class FindEmbeddedBrowserLibrary : public testing::Test {
protected:
    void install(RegistryHive hive, const std::wstring& key, const std::wstring& folder, bool with_library = true) {
        values_[{hive, key}] = folder;
        if (with_library) files_.insert(embedded_browser_library_path(folder));
    }

    std::optional<std::wstring> find() const {
        return find_embedded_browser_library(
            [this](const RuntimeRegistryLocation& location) -> std::optional<std::wstring> {
                const auto found = values_.find({location.hive, location.client_state_key});
                if (found == values_.end()) return std::nullopt;
                return found->second;
            },
            [this](const std::wstring& path) { return files_.count(path) != 0; });
    }

    std::map<std::pair<RegistryHive, std::wstring>, std::wstring> values_;
    std::set<std::wstring> files_;
};

const std::wstring machine_root = L"C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\";
const std::wstring user_root = L"C:\\users\\me\\AppData\\Local\\Microsoft\\EdgeWebView\\Application\\";

TEST_F(FindEmbeddedBrowserLibrary, NothingRegisteredFindsNothing) { EXPECT_EQ(find(), std::nullopt); }

TEST_F(FindEmbeddedBrowserLibrary, MachineInstallWinsOverUserInstallOfTheSameChannel) {
    install(RegistryHive::kUser, stable_key, user_root + L"121.0.2277.83");
    install(RegistryHive::kMachine, stable_key, machine_root + L"120.0.2210.91");
    EXPECT_EQ(find(), machine_root + L"120.0.2210.91\\EBWebView\\x64\\EmbeddedBrowserWebView.dll");
}

TEST_F(FindEmbeddedBrowserLibrary, StableUserInstallWinsOverMachinePreview) {
    install(RegistryHive::kMachine, beta_key, machine_root + L"122.0.2365.8");
    install(RegistryHive::kUser, stable_key, user_root + L"120.0.2210.91");
    EXPECT_EQ(find(), user_root + L"120.0.2210.91\\EBWebView\\x64\\EmbeddedBrowserWebView.dll");
}

TEST_F(FindEmbeddedBrowserLibrary, SkipsLocationsThatDoNotQualify) {
    install(RegistryHive::kMachine, stable_key, machine_root + L"120.0.2210.91", /*with_library=*/false);
    install(RegistryHive::kUser, stable_key, user_root + L"86.0.615.99");
    install(RegistryHive::kMachine, beta_key, machine_root + L"EdgeWebView");
    install(RegistryHive::kUser, beta_key, L"");
    install(RegistryHive::kMachine, dev_key, machine_root + L"86.0.616.0\\");
    install(RegistryHive::kMachine, canary_key, machine_root + L"123.0.2400.1");
    EXPECT_EQ(find(), machine_root + L"86.0.616.0\\EBWebView\\x64\\EmbeddedBrowserWebView.dll");
}

// The library is loaded by its full path alone; a relative folder would be looked up from the
// working folder, which may be anyone's.
TEST_F(FindEmbeddedBrowserLibrary, SkipsFoldersThatAreNoFullPath) {
    install(RegistryHive::kMachine, stable_key, L"Application\\120.0.2210.91");
    install(RegistryHive::kUser, stable_key, L"C:Application\\120.0.2210.91");
    install(RegistryHive::kMachine, beta_key, L"\\Application\\120.0.2210.91");
    install(RegistryHive::kUser, beta_key, L"\\\\fileserver\\runtimes\\120.0.2210.91");
    EXPECT_EQ(find(), L"\\\\fileserver\\runtimes\\120.0.2210.91\\EBWebView\\x64\\EmbeddedBrowserWebView.dll");
}

TEST_F(FindEmbeddedBrowserLibrary, CanaryIsTheLastResort) {
    install(RegistryHive::kUser, canary_key, user_root + L"123.0.2400.1");
    EXPECT_EQ(find(), user_root + L"123.0.2400.1\\EBWebView\\x64\\EmbeddedBrowserWebView.dll");
}
}  // namespace

}  // namespace gloamrift
