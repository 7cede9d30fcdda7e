// Who may change the installation folder, apart from the system calls: the access list setup
// gives a folder it makes outside the user's profile, and whether an existing list lets other
// accounts write. Accounts are written as string SIDs ("S-1-5-18").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths/path_join.h"
#include "core/paths/path_rules.h"

namespace gloamrift {

// One entry of an access list, as the system keeps it.
struct AccessEntry {
    enum class Kind { kAllow, kDeny, kOther };
    Kind kind;
    std::wstring sid;
    uint32_t rights;  // the access mask
    uint8_t flags;    // the entry's inheritance flags
};

namespace access {
inline constexpr std::wstring_view kSystem = L"S-1-5-18";
inline constexpr std::wstring_view kAdministrators = L"S-1-5-32-544";
inline constexpr std::wstring_view kUsers = L"S-1-5-32-545";
inline constexpr std::wstring_view kCreatorOwner = L"S-1-3-0";
inline constexpr std::wstring_view kOwnerRights = L"S-1-3-4";

inline constexpr uint32_t kFullControl = 0x001F01FF;  // FILE_ALL_ACCESS
// FILE_GENERIC_READ | FILE_GENERIC_EXECUTE: list, read, run; nothing that changes anything.
inline constexpr uint32_t kReadAndRun = 0x001200A9;
// OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE: the files and folders made inside take the entry.
inline constexpr uint8_t kInheritedByContents = 0x03;
}  // namespace access

// The list of a folder that setup makes outside the user's profile: the user, SYSTEM and the
// Administrators in full control, every other user may read and run, and the files placed
// inside inherit it. Protected, so nothing from the parent folder is added to it.
std::vector<AccessEntry> protected_folder_entries(std::wstring_view user_sid);

// The same list in the security descriptor language (SDDL), a DACL alone: "D:P(A;OICI;...)".
std::wstring protected_folder_sddl(std::wstring_view user_sid);

// True when the folder's list lets an account other than the user, SYSTEM or the Administrators
// write, delete, or change its permissions or owner there or in what is placed inside (entries
// inherited by contents count). Absent `entries` is a null DACL: everyone may do anything. Deny
// entries are not weighed: they only ever remove rights, and a list they make safe is rare
// enough to be closed again.
bool others_may_write(const std::optional<std::vector<AccessEntry>>& entries, std::wstring_view user_sid,
                      std::wstring_view owner_sid);

// What becomes of an existing install folder outside the profile: left as it is when no other
// account may change it; closed with the protected list when the user owns it; otherwise only
// reported, as the user cannot change another account's folder and must not take it over.
enum class ExistingFolder { kLeave, kClose, kReport };
ExistingFolder existing_folder_action(const std::optional<std::vector<AccessEntry>>& entries,
                                      std::wstring_view user_sid, std::wstring_view owner_sid);

// True for a full path below a root with no ".." component: a path whose meaning does not
// depend on the working folder or on folding.
bool is_plain_full_path(std::wstring_view path);

// True when `folder` is the user's profile folder or lies in it. `profile` is the USERPROFILE
// variable, outside input. Both must be plain full paths, else no folder counts as inside; names
// compare by `same_name`.
template <typename SameName>
bool in_user_profile(std::wstring_view folder, std::optional<std::wstring_view> profile, SameName same_name) {
    return profile && is_plain_full_path(*profile) && is_plain_full_path(folder) &&
           path_within_folder<wchar_t>(folder, *profile, same_name);
}

}  // namespace gloamrift
