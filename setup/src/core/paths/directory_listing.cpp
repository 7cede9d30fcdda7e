#include "core/paths/directory_listing.h"

#include "core/paths/path_join.h"
#include "core/win32/unique_handle.h"

namespace gloamrift {

DirectoryListing list_directory(const std::wstring& folder) {
    DirectoryListing listing;
    WIN32_FIND_DATAW found;
    const unique_hfind find(
        FindFirstFileExW(join_path(folder, L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0));
    if (!find) return listing;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        listing.entries.push_back({std::wstring(name), found.dwFileAttributes});
    } while (FindNextFileW(find.get(), &found));
    listing.complete = GetLastError() == ERROR_NO_MORE_FILES;
    return listing;
}

}  // namespace gloamrift
