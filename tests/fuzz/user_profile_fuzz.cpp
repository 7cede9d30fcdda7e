// Whether an install folder lies in the user's profile, over any folder and any USERPROFILE
// text: only plain full paths ever count, a plain profile holds itself and what is joined to
// it, and a match by exact names is also a match when letter case is ignored.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/folder_access_rule.h"
#include "fuzz_check.h"

namespace gloamrift {
namespace {

bool exact_names(std::wstring_view a, std::wstring_view b) { return a == b; }
bool ascii_names(std::wstring_view a, std::wstring_view b) { return equal_ignoring_ascii_case(a, b); }

}  // namespace
}  // namespace gloamrift

// The input is the folder, a line feed, then the profile; each byte is one character.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gloamrift;
    const std::wstring text(data, data + size);
    const std::size_t split = std::min(text.find(L'\n'), text.size());
    const std::wstring folder = text.substr(0, split);
    const std::wstring profile = text.substr(std::min(split + 1, text.size()));

    const bool inside = in_user_profile(folder, profile, ascii_names);
    if (inside) {
        expect(is_plain_full_path(folder) && is_plain_full_path(profile), "only plain full paths count as inside");
    }
    if (in_user_profile(folder, profile, exact_names)) {
        expect(inside, "a match by exact names is a match when letter case is ignored");
    }
    expect(!in_user_profile(folder, std::nullopt, ascii_names), "without a profile nothing is inside");
    if (is_plain_full_path(profile)) {
        expect(in_user_profile(profile, profile, exact_names), "the profile holds itself");
        expect(in_user_profile(join_path(profile, L"Gloamrift"), profile, exact_names),
               "the profile holds what is joined to it");
    }
    return 0;
}
