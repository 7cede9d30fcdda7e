#include "engine/folder_access_rule.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace gloamrift {
namespace {

constexpr std::wstring_view kUser = L"S-1-5-21-1004336348-1177238915-682003330-1001";
constexpr std::wstring_view kOtherUser = L"S-1-5-21-1004336348-1177238915-682003330-1002";
constexpr std::wstring_view kAuthenticatedUsers = L"S-1-5-11";
constexpr std::wstring_view kEveryone = L"S-1-1-0";

bool ascii_names_equal(std::wstring_view a, std::wstring_view b) { return equal_ignoring_ascii_case(a, b); }

// The entries of a DACL-only SDDL text whose entries read "(A;FLAGS;RIGHTS;;;SID)".
std::vector<std::vector<std::wstring>> sddl_entries(std::wstring_view sddl) {
    std::vector<std::vector<std::wstring>> entries;
    for (size_t open = sddl.find(L'('); open != std::wstring_view::npos; open = sddl.find(L'(', open + 1)) {
        const std::wstring_view body = sddl.substr(open + 1, sddl.find(L')', open) - open - 1);
        std::vector<std::wstring> fields;
        for (size_t start = 0;;) {
            const size_t end = body.find(L';', start);
            fields.emplace_back(body.substr(start, end == std::wstring_view::npos ? end : end - start));
            if (end == std::wstring_view::npos) break;
            start = end + 1;
        }
        entries.push_back(std::move(fields));
    }
    return entries;
}

TEST(FolderAccess, ProtectedFolderListClosesTheFolderToOtherAccounts) {
    const std::wstring sddl = protected_folder_sddl(kUser);
    // Protected: the parent folder's entries (on C:\, any signed-in user may modify) are not added.
    ASSERT_EQ(sddl.substr(0, 3), L"D:P");
    std::set<std::pair<std::wstring, uint32_t>> granted;
    for (const auto& fields : sddl_entries(sddl)) {
        ASSERT_EQ(fields.size(), 6u);
        EXPECT_EQ(fields[0], L"A");
        EXPECT_EQ(fields[1], L"OICI") << "the game and its DLLs placed inside must inherit the entry";
        EXPECT_EQ(fields[3] + fields[4], L"");
        granted.emplace(fields[5], static_cast<uint32_t>(std::stoul(fields[2], nullptr, 16)));
    }
    const std::set<std::pair<std::wstring, uint32_t>> expected = {
        {std::wstring(kUser), 0x1F01FF},
        {L"S-1-5-18", 0x1F01FF},
        {L"S-1-5-32-544", 0x1F01FF},
        {L"S-1-5-32-545", 0x1200A9},  // list, read and run: no write, delete, or permission right
    };
    EXPECT_EQ(granted, expected);
    EXPECT_FALSE(others_may_write(protected_folder_entries(kUser), kUser, kUser));
}

TEST(FolderAccess, OthersMayWriteWhenAnyOtherAccountHoldsAWriteRight) {
    using Kind = AccessEntry::Kind;
    const AccessEntry user_full{Kind::kAllow, std::wstring(kUser), 0x1F01FF, 0x03};
    struct Case {
        const char* what;
        AccessEntry entry;
        std::wstring_view owner;
        bool writable;
    };
    const Case cases[] = {
        // What a folder made under C:\ inherits from the drive's root.
        {"signed-in users may modify", {Kind::kAllow, std::wstring(kAuthenticatedUsers), 0x1301BF, 0x10}, kUser, true},
        {"only on what is placed inside",
         {Kind::kAllow, std::wstring(kAuthenticatedUsers), 0x00010000, 0x0B},
         kUser,
         true},
        {"users may add files", {Kind::kAllow, L"S-1-5-32-545", 0x000002, 0x02}, kUser, true},
        {"everyone, generic write", {Kind::kAllow, std::wstring(kEveryone), 0x40000000, 0x00}, kUser, true},
        {"everyone, generic all", {Kind::kAllow, std::wstring(kEveryone), 0x10000000, 0x00}, kUser, true},
        {"another user may change permissions", {Kind::kAllow, std::wstring(kOtherUser), 0x040000, 0x00}, kUser, true},
        {"another user may delete children", {Kind::kAllow, std::wstring(kOtherUser), 0x000040, 0x00}, kUser, true},
        {"owner rights, folder owned by another", {Kind::kAllow, L"S-1-3-4", 0x1F01FF, 0x00}, kOtherUser, true},
        {"owner rights, folder owned by the user", {Kind::kAllow, L"S-1-3-4", 0x1F01FF, 0x00}, kUser, false},
        {"users may read and run", {Kind::kAllow, L"S-1-5-32-545", 0x1200A9, 0x03}, kUser, false},
        {"system", {Kind::kAllow, L"S-1-5-18", 0x1F01FF, 0x03}, kUser, false},
        {"administrators", {Kind::kAllow, L"S-1-5-32-544", 0x1F01FF, 0x03}, kUser, false},
        {"creator owner", {Kind::kAllow, L"S-1-3-0", 0x10000000, 0x0B}, kUser, false},
        {"a deny entry", {Kind::kDeny, std::wstring(kEveryone), 0x1F01FF, 0x03}, kUser, false},
        {"an entry of another kind", {Kind::kOther, std::wstring(kEveryone), 0x1F01FF, 0x03}, kUser, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(others_may_write(std::vector<AccessEntry>{user_full, c.entry}, kUser, c.owner), c.writable) << c.what;
    }
    EXPECT_TRUE(others_may_write(std::nullopt, kUser, kUser)) << "a null DACL lets everyone in";
    EXPECT_FALSE(others_may_write(std::vector<AccessEntry>{}, kUser, kUser)) << "an empty DACL lets no one in";
}

TEST(FolderAccess, AnExistingFolderIsClosedOnlyWhenOpenAndTheUsersOwn) {
    const std::vector<AccessEntry> open = {{AccessEntry::Kind::kAllow, std::wstring(kEveryone), 0x1301BF, 0x03}};
    EXPECT_EQ(existing_folder_action(open, kUser, kUser), ExistingFolder::kClose);
    EXPECT_EQ(existing_folder_action(open, kUser, kOtherUser), ExistingFolder::kReport);
    EXPECT_EQ(existing_folder_action(open, kUser, L"S-1-5-32-544"), ExistingFolder::kReport);
    EXPECT_EQ(existing_folder_action(protected_folder_entries(kUser), kUser, kUser), ExistingFolder::kLeave);
    EXPECT_EQ(existing_folder_action(protected_folder_entries(kUser), kUser, kOtherUser), ExistingFolder::kLeave);
}

TEST(FolderAccess, InsideTheProfileAsWindowsComparesPaths) {
    const std::wstring_view profile = L"C:\\Users\\Bob";
    struct Case {
        std::wstring_view folder;
        bool inside;
    };
    const Case cases[] = {
        {L"C:\\Users\\Bob\\AppData\\Local\\Programs\\Gloamrift", true},
        {L"c:\\users\\BOB\\Games", true},
        {L"C:/Users//Bob/Games/", true},
        {L"C:\\Users\\Bob", true},
        {L"C:\\Users\\Bob\\.\\Games", true},
        {L"C:\\Users\\Bobby\\Games", false},
        {L"C:\\Users", false},
        {L"C:\\Games\\Gloamrift", false},
        {L"D:\\Users\\Bob\\Games", false},
        {L"C:\\Users\\Bob\\..\\Alice\\Games", false},
        {L"\\\\?\\C:\\Users\\Bob\\Games", false},  // another spelling: closed, which is safe
        {L"\\\\server\\share\\Users\\Bob", false},
        {L"Users\\Bob\\Games", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(in_user_profile(c.folder, profile, ascii_names_equal), c.inside)
            << std::string(c.folder.begin(), c.folder.end());
    }
}

TEST(FolderAccess, AProfileThatIsNotAPlainFolderHoldsNothing) {
    const std::wstring_view folder = L"C:\\Games\\Gloamrift";
    for (const std::wstring_view profile :
         {L"", L"C:\\", L"C:", L"\\", L"Games", L"C:\\Games\\..", L"\\\\server\\share\\"}) {
        EXPECT_FALSE(in_user_profile(folder, profile, ascii_names_equal))
            << std::string(profile.begin(), profile.end());
    }
    EXPECT_FALSE(in_user_profile(folder, std::nullopt, ascii_names_equal));
    EXPECT_TRUE(in_user_profile(folder, L"C:\\Games", ascii_names_equal));
}

}  // namespace
}  // namespace gloamrift
