// The installer's languages as its build lists them, for the tests of the language choice: one
// for each catalogue in setup-ui/lang/, read when the test runs, and the pseudo-language, which
// the build makes from English and which has no file there. Each test's CMakeLists names the
// folder (GLOAMRIFT_CATALOGUE_DIR), so the tests follow the catalogues as they are.
#pragma once

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace gloamrift {

// Made by tools/generators/i18n/make_texts.py (its PSEUDO_TAG) when the installer is built, and
// embedded as lang/qps-ploc.json (cmake/embed_pages.cmake); setup-ui/lang/ does not keep it.
inline constexpr std::string_view kPseudoLanguage = "qps-ploc";

class InstallerLanguages {
public:
    // The tags of the *.json files in `catalogues`, in the order of their file names as the
    // build lists them, then kPseudoLanguage. A folder that cannot be read gives no catalogue.
    explicit InstallerLanguages(const std::filesystem::path& catalogues) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (std::filesystem::directory_iterator it(catalogues, error), end; !error && it != end; it.increment(error)) {
            if (it->path().extension() == ".json") files.push_back(it->path().filename());
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            if (file.stem() != kPseudoLanguage) tags_.push_back(file.stem().string());
        }
        tags_.emplace_back(kPseudoLanguage);
        views_.assign(tags_.begin(), tags_.end());
    }

    // The views point into the tags this object owns: it is neither copied nor moved.
    InstallerLanguages(const InstallerLanguages&) = delete;
    InstallerLanguages& operator=(const InstallerLanguages&) = delete;

    // As choose_language takes them.
    std::span<const std::string_view> tags() const { return views_; }

    bool contains(std::string_view tag) const { return std::ranges::find(views_, tag) != views_.end(); }

private:
    std::vector<std::string> tags_;
    std::vector<std::string_view> views_;
};

}  // namespace gloamrift
