#include "engine/folder_access.h"

#include <aclapi.h>
#include <sddl.h>

#include <optional>
#include <vector>

#include "core/paths/file_names.h"
#include "core/paths/volume_path.h"
#include "core/product/folders.h"
#include "core/text/wide_text.h"
#include "core/win32/os_error.h"
#include "engine/folder_access_rule.h"

namespace gloamrift {
namespace {

std::optional<std::wstring> sid_text(PSID sid) {
    unique_local_ptr<wchar_t> text;
    if (!ConvertSidToStringSidW(sid, text.put())) return std::nullopt;
    return std::wstring(text.get());
}

// The account this process runs as, from its token.
std::optional<std::wstring> current_user_sid() {
    unique_handle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return std::nullopt;
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    // Aligned for the TOKEN_USER and the SID that follows it.
    std::vector<ULONG_PTR> buffer(size / sizeof(ULONG_PTR) + 1);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return std::nullopt;
    return sid_text(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid);
}

// False for a volume that keeps no permissions (FAT32, exFAT); true when the volume cannot be
// asked, so that the permission calls say what is wrong.
bool keeps_permissions(const std::wstring& folder) {
    const std::optional<std::wstring> root = volume_mount_point(folder);
    DWORD flags = 0;
    if (!root || !GetVolumeInformationW(root->c_str(), nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) return true;
    return flags & FILE_PERSISTENT_ACLS;
}

// The entries of `dacl` as the rule reads them.
std::vector<AccessEntry> entries_of(const ACL& dacl) {
    std::vector<AccessEntry> entries;
    for (DWORD index = 0; index < dacl.AceCount; ++index) {
        void* ace = nullptr;
        if (!GetAce(const_cast<ACL*>(&dacl), index, &ace)) continue;
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        AccessEntry entry{AccessEntry::Kind::kOther, {}, 0, header->AceFlags};
        // These three share one layout: header, mask, SID.
        switch (header->AceType) {
            case ACCESS_ALLOWED_ACE_TYPE:
            case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: entry.kind = AccessEntry::Kind::kAllow; break;
            case ACCESS_DENIED_ACE_TYPE: entry.kind = AccessEntry::Kind::kDeny; break;
            default: break;
        }
        if (entry.kind != AccessEntry::Kind::kOther) {
            const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
            entry.rights = allowed->Mask;
            entry.sid = sid_text(const_cast<DWORD*>(&allowed->SidStart)).value_or(L"");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void log_unprotected(SetupLog& log, const std::wstring& folder, const std::string& error) {
    log.append("couldn't protect " + to_utf8(folder) + " from other accounts: " + error);
}

}  // namespace

FolderProtection FolderProtection::for_install_folder(const std::wstring& folder, SetupLog& log) {
    FolderProtection protection(log);
    const std::optional<std::wstring> profile = environment_variable(L"USERPROFILE");
    if (in_user_profile(folder, profile ? std::optional<std::wstring_view>(*profile) : std::nullopt, same_file_name)) {
        return protection;
    }
    const std::optional<std::wstring> user = current_user_sid();
    if (!user) {
        log_unprotected(log, folder, last_os_error_text());
        return protection;
    }
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(protected_folder_sddl(*user).c_str(), SDDL_REVISION_1,
                                                              protection.descriptor_.put(), nullptr)) {
        log_unprotected(log, folder, last_os_error_text());
        return protection;
    }
    protection.user_sid_ = *user;
    return protection;
}

void FolderProtection::close_to_other_accounts(const std::wstring& folder) const {
    if (!descriptor_ || !keeps_permissions(folder)) return;
    unique_local_ptr<void> current;
    PSID owner = nullptr;
    if (const DWORD error = GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT,
                                                  OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                                                  nullptr, nullptr, nullptr, current.put())) {
        log_unprotected(*log_, folder, os_error_text(error));
        return;
    }
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    std::optional<std::vector<AccessEntry>> entries;  // none: a null DACL or none at all, open to everyone
    if (GetSecurityDescriptorDacl(current.get(), &present, &dacl, &defaulted) && present && dacl) {
        entries = entries_of(*dacl);
    }
    const std::wstring owner_sid = owner ? sid_text(owner).value_or(L"") : L"";
    switch (existing_folder_action(entries, user_sid_, owner_sid)) {
        case ExistingFolder::kLeave: return;
        case ExistingFolder::kReport:
            log_->append("other accounts can change " + to_utf8(folder) +
                         "; another account owns it, so it was left as it is");
            return;
        case ExistingFolder::kClose: break;
    }
    PACL protected_dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor_.get(), &present, &protected_dacl, &defaulted);
    std::wstring name = folder;  // the call takes a writable string
    if (const DWORD error = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                                  nullptr, nullptr, protected_dacl, nullptr)) {
        log_unprotected(*log_, folder, os_error_text(error));
    }
}

}  // namespace gloamrift
