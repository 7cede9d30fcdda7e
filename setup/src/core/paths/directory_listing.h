// The entries of one folder, listed whole before the caller acts on any of them, so that
// deleting or moving entries never disturbs the listing.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace gloamrift {

struct DirectoryEntry {
    std::wstring name;  // without the folder
    DWORD attributes = 0;
};

struct DirectoryListing {
    std::vector<DirectoryEntry> entries;  // without "." and ".."
    bool complete = false;                // false when the folder could not be read to its end
};

// Lists `folder` itself: links and junctions among its entries are listed, not entered.
DirectoryListing list_directory(const std::wstring& folder);

}  // namespace gloamrift
