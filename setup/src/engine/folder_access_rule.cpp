#include "engine/folder_access_rule.h"

#include <algorithm>
#include <cwchar>

namespace gloamrift {
namespace {

// What lets an account change a folder or what is placed in it: adding, writing or appending
// files and folders, their extended attributes and attributes, deleting them or the folder,
// changing permissions or owner, and the generic rights that include any of these.
constexpr uint32_t kWriteRights =
    0x0002 /*FILE_WRITE_DATA, FILE_ADD_FILE*/ | 0x0004 /*FILE_APPEND_DATA, FILE_ADD_SUBDIRECTORY*/ |
    0x0010 /*FILE_WRITE_EA*/ | 0x0040 /*FILE_DELETE_CHILD*/ | 0x0100 /*FILE_WRITE_ATTRIBUTES*/ | 0x00010000 /*DELETE*/ |
    0x00040000 /*WRITE_DAC*/ | 0x00080000 /*WRITE_OWNER*/ | 0x10000000 /*GENERIC_ALL*/ | 0x40000000 /*GENERIC_WRITE*/;

std::wstring hex_rights(uint32_t rights) {
    wchar_t text[16];
    std::swprintf(text, std::size(text), L"0x%x", static_cast<unsigned>(rights));
    return text;
}

// SDDL's inheritance flags: OI for files, CI for folders.
std::wstring inheritance_text(uint8_t flags) {
    std::wstring text;
    if (flags & 0x01) text += L"OI";
    if (flags & 0x02) text += L"CI";
    return text;
}

}  // namespace

std::vector<AccessEntry> protected_folder_entries(std::wstring_view user_sid) {
    using access::kFullControl, access::kInheritedByContents;
    return {
        {AccessEntry::Kind::kAllow, std::wstring(user_sid), kFullControl, kInheritedByContents},
        {AccessEntry::Kind::kAllow, std::wstring(access::kSystem), kFullControl, kInheritedByContents},
        {AccessEntry::Kind::kAllow, std::wstring(access::kAdministrators), kFullControl, kInheritedByContents},
        {AccessEntry::Kind::kAllow, std::wstring(access::kUsers), access::kReadAndRun, kInheritedByContents},
    };
}

std::wstring protected_folder_sddl(std::wstring_view user_sid) {
    std::wstring sddl = L"D:P";
    for (const AccessEntry& entry : protected_folder_entries(user_sid)) {
        // Every entry of the list allows.
        sddl += L"(A;" + inheritance_text(entry.flags) + L";" + hex_rights(entry.rights) + L";;;" + entry.sid + L")";
    }
    return sddl;
}

bool is_plain_full_path(std::wstring_view path) {
    if (!is_absolute_folder(path)) return false;
    std::wstring_view rest = path.substr(path_root_length(path));
    bool below_root = false;
    for (auto name = path_detail::next_component(rest); !name.empty(); name = path_detail::next_component(rest)) {
        if (name == L"..") return false;
        below_root = true;
    }
    return below_root;
}

bool others_may_write(const std::optional<std::vector<AccessEntry>>& entries, std::wstring_view user_sid,
                      std::wstring_view owner_sid) {
    if (!entries) return true;
    return std::any_of(entries->begin(), entries->end(), [&](const AccessEntry& entry) {
        if (entry.kind != AccessEntry::Kind::kAllow || !(entry.rights & kWriteRights)) return false;
        // OWNER RIGHTS stands for whoever owns the folder; CREATOR OWNER only for the account
        // that makes something inside, which needs a write right of its own first.
        const std::wstring_view who = entry.sid == access::kOwnerRights ? owner_sid : std::wstring_view(entry.sid);
        return who != user_sid && who != access::kSystem && who != access::kAdministrators &&
               who != access::kCreatorOwner;
    });
}

ExistingFolder existing_folder_action(const std::optional<std::vector<AccessEntry>>& entries,
                                      std::wstring_view user_sid, std::wstring_view owner_sid) {
    if (!others_may_write(entries, user_sid, owner_sid)) return ExistingFolder::kLeave;
    return owner_sid == user_sid ? ExistingFolder::kClose : ExistingFolder::kReport;
}

}  // namespace gloamrift
