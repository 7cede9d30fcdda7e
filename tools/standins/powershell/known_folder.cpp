#include "known_folder.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <iterator>

#include "console_io.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"
#include "output_encoding.h"

namespace gloamrift::standin {
namespace {

struct SpecialFolder {
    const wchar_t* name;
    const KNOWNFOLDERID& id;
};

// System.Environment.SpecialFolder names and the known folders they stand for.
const SpecialFolder kSpecialFolders[] = {
    {L"Desktop", FOLDERID_Desktop},
    {L"DesktopDirectory", FOLDERID_Desktop},
    {L"Programs", FOLDERID_Programs},
    {L"StartMenu", FOLDERID_StartMenu},
    {L"Startup", FOLDERID_Startup},
    {L"ApplicationData", FOLDERID_RoamingAppData},
    {L"LocalApplicationData", FOLDERID_LocalAppData},
    {L"MyDocuments", FOLDERID_Documents},
    {L"Personal", FOLDERID_Documents},
    {L"MyMusic", FOLDERID_Music},
    {L"MyPictures", FOLDERID_Pictures},
    {L"MyVideos", FOLDERID_Videos},
    {L"Favorites", FOLDERID_Favorites},
    {L"Recent", FOLDERID_Recent},
    {L"SendTo", FOLDERID_SendTo},
    {L"Templates", FOLDERID_Templates},
    {L"UserProfile", FOLDERID_Profile},
    {L"CommonApplicationData", FOLDERID_ProgramData},
    {L"CommonDesktopDirectory", FOLDERID_PublicDesktop},
    {L"CommonDocuments", FOLDERID_PublicDocuments},
    {L"CommonPrograms", FOLDERID_CommonPrograms},
    {L"CommonStartMenu", FOLDERID_CommonStartMenu},
    {L"CommonStartup", FOLDERID_CommonStartup},
    {L"ProgramFiles", FOLDERID_ProgramFiles},
    {L"ProgramFilesX86", FOLDERID_ProgramFilesX86},
    {L"CommonProgramFiles", FOLDERID_ProgramFilesCommon},
    {L"System", FOLDERID_System},
    {L"Windows", FOLDERID_Windows},
    {L"Fonts", FOLDERID_Fonts},
    {L"InternetCache", FOLDERID_InternetCache},
    {L"Cookies", FOLDERID_Cookies},
    {L"History", FOLDERID_History},
};

const KNOWNFOLDERID* find_folder_id(const std::wstring& name) {
    for (const SpecialFolder& folder : kSpecialFolders)
        if (CompareStringOrdinal(folder.name, -1, name.c_str(), static_cast<int>(name.size()), TRUE) == CSTR_EQUAL)
            return &folder.id;
    return nullptr;
}

}  // namespace

Status print_known_folder(const KnownFolderQuery& query, UINT code_page) {
    const KNOWNFOLDERID* id = find_folder_id(to_wide(query.folder_name));
    if (!id) return Status::failure("GetFolderPath: \"" + query.folder_name + "\" is not a special folder name");
    unique_cotaskmem_string path;
    if (FAILED(SHGetKnownFolderPath(*id, 0, nullptr, path.put()))) path.reset();
    write_stdout(encode_output(to_utf8(path ? path.get() : L"") + "\r\n", code_page));
    return Status::success();
}

}  // namespace gloamrift::standin
