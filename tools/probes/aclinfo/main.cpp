// aclinfo.exe show PATH | aclinfo.exe set PATH SDDL: for the Wine tests, reads back the
// permissions that a file or folder has, or gives it some as a test's starting point.
//
// show prints one line each: "user SID" (the account it runs as), "owner SID", "protected 0|1"
// (whether the list takes nothing from the parent), then "entry TYPE FLAGS MASK SID" for each
// entry, TYPE "allow", "deny" or "other", FLAGS and MASK in hexadecimal. set applies the owner
// (when SDDL names one) and the list of SDDL, protected when it says "D:P". Exit code 1 when a
// call fails, 2 on a wrong command line. Never shipped.

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console_io.h"
#include "core/text/wide_text.h"
#include "core/win32/os_error.h"
#include "core/win32/unique_handle.h"

namespace gloamrift::standin {
namespace {

std::string sid_text(PSID sid) {
    unique_local_ptr<wchar_t> text;
    if (!sid || !ConvertSidToStringSidW(sid, text.put())) return "-";
    return to_utf8(text.get());
}

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

std::string user_sid() {
    unique_handle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return "-";
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<ULONG_PTR> buffer(size / sizeof(ULONG_PTR) + 1);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return "-";
    return sid_text(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

int show(const std::wstring& path) {
    unique_local_ptr<void> descriptor;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    if (const DWORD error =
            GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                  &owner, nullptr, &dacl, nullptr, descriptor.put())) {
        write_stderr("GetNamedSecurityInfoW: " + os_error_text(error) + "\n");
        return 1;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor.get(), &control, &revision);
    std::string out = "user " + user_sid() + "\nowner " + sid_text(owner) + "\nprotected " +
                      (control & SE_DACL_PROTECTED ? "1" : "0") + "\n";
    for (DWORD index = 0; dacl && index < dacl->AceCount; ++index) {
        void* ace = nullptr;
        if (!GetAce(dacl, index, &ace)) continue;
        const auto* header = static_cast<ACE_HEADER*>(ace);
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        const bool simple = header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE;
        out += std::string("entry ") +
               (header->AceType == ACCESS_ALLOWED_ACE_TYPE  ? "allow"
                : header->AceType == ACCESS_DENIED_ACE_TYPE ? "deny"
                                                            : "other") +
               " " + hex(header->AceFlags) + " " + hex(simple ? allowed->Mask : 0) + " " +
               (simple ? sid_text(const_cast<DWORD*>(&allowed->SidStart)) : "-") + "\n";
    }
    write_stdout(out);
    return 0;
}

int set(const std::wstring& path, const std::wstring& sddl) {
    unique_local_ptr<void> descriptor;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, descriptor.put(),
                                                              nullptr)) {
        write_stderr("ConvertStringSecurityDescriptorToSecurityDescriptorW: " + last_os_error_text() + "\n");
        return 1;
    }
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    PSID owner = nullptr;
    GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted);
    GetSecurityDescriptorOwner(descriptor.get(), &owner, &defaulted);
    const bool protect = sddl.find(L"D:P") != std::wstring::npos;
    const SECURITY_INFORMATION what =
        DACL_SECURITY_INFORMATION | (owner ? OWNER_SECURITY_INFORMATION : 0) |
        (protect ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
    std::wstring name = path;
    if (const DWORD error = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, what, owner, nullptr, dacl, nullptr)) {
        write_stderr("SetNamedSecurityInfoW: " + os_error_text(error) + "\n");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace gloamrift::standin

int wmain(int argc, wchar_t** argv) {
    using namespace gloamrift::standin;
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (argc == 3 && command == L"show") return show(argv[2]);
    if (argc == 4 && command == L"set") return set(argv[2], argv[3]);
    write_stderr("usage: aclinfo.exe show PATH | aclinfo.exe set PATH SDDL\n");
    return 2;
}
