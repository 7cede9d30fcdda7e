// Keeping other accounts out of the installation folder. On a PC shared by several accounts, a
// folder outside the user's profile (C:\Games, D:\) inherits permissions that let every account
// change it; whoever can write there can swap the game or place a DLL beside it, which then runs
// as the player. What setup creates there is closed to them from the start, and an existing
// install folder that they may change is closed when the user owns it.
#pragma once

#include <windows.h>

#include <string>

#include "core/product/setup_log.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {

class FolderProtection {
public:
    // For the install folder `folder` (a full path): nothing inside the user's profile, which is
    // the user's alone; outside it, the protected list of folder_access_rule.h. When the user's
    // account or the descriptor cannot be had, `log` says so and nothing is protected. `log`
    // outlives the protection, which reports to it too.
    static FolderProtection for_install_folder(const std::wstring& folder, SetupLog& log);

    // The descriptor to create folders with; null lets them inherit from their parent.
    PSECURITY_DESCRIPTOR descriptor() const { return descriptor_.get(); }

    // Gives the existing `folder` the protected list when other accounts may change it and the
    // user owns it; when another account owns it, the log says so. Drives that keep no
    // permissions (FAT32, exFAT) are left as they are. Nothing here stops the install.
    void close_to_other_accounts(const std::wstring& folder) const;

private:
    explicit FolderProtection(SetupLog& log) : log_(&log) {}

    SetupLog* log_;
    std::wstring user_sid_;
    unique_local_ptr<void> descriptor_;
};

}  // namespace gloamrift
