// lnkinfo.exe SHORTCUT.lnk: prints what a shortcut file holds, read through the shell's own
// IShellLinkW, as one JSON object (UTF-8) so that the Wine tests can check shortcuts:
// {"target":..., "working_dir":..., "icon_location":..., "icon_index":N, "description":...,
//  "arguments":...}. Exit code 1 with a message on standard error when it cannot be read.

#include <windows.h>
#include <shlobj.h>

#include <nlohmann/json.hpp>

#include <cwchar>
#include <string>
#include <vector>

#include "com_apartment.h"
#include "console_io.h"
#include "core/win32/com_ptr.h"
#include "core/win32/os_error.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"
#include "shell_link.h"

namespace gloamrift::standin {
namespace {

// Longer than any path the shell stores; the getters truncate, never fail, on a short buffer.
constexpr int kTextCapacity = 32768;

// Calls one of IShellLinkW's getters, which all fill a caller's buffer of a given size.
template <class Getter>
std::string read_text(Getter getter) {
    std::wstring buffer(kTextCapacity, L'\0');
    if (FAILED(getter(buffer.data(), kTextCapacity))) return {};
    buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
    return to_utf8(buffer);
}

// The target as the shortcut's item ID list names it. Wine keeps the second copy of the
// path, the one GetPath reads, in the ANSI code page only, so that copy turns characters
// such as U+201B into "?"; the ID list keeps them. GetPath, unresolved, serves shortcuts
// whose target is no file system item.
std::string target_path(IShellLinkW& link) {
    unique_cotaskmem_ptr<ITEMIDLIST> items;
    if (SUCCEEDED(link.GetIDList(items.put())) && items) {
        std::wstring path(kTextCapacity, L'\0');
        if (SHGetPathFromIDListEx(items.get(), path.data(), kTextCapacity, GPFIDL_DEFAULT)) {
            path.resize(wcsnlen(path.c_str(), path.size()));
            return to_utf8(path);
        }
    }
    return read_text([&](wchar_t* buffer, int size) { return link.GetPath(buffer, size, nullptr, SLGP_RAWPATH); });
}

int fail(const std::string& message) {
    write_stderr("lnkinfo: " + message + "\r\n");
    return 1;
}

int fail(const std::string& step, HRESULT result) {
    return fail(step + ": " + os_error_text(static_cast<DWORD>(result)));
}

int print_shortcut() {
    const std::vector<std::string> arguments = command_line_arguments();
    if (arguments.size() != 1) return fail("usage: lnkinfo.exe SHORTCUT.lnk");
    const std::wstring path = to_wide(arguments[0]);

    const ComApartment apartment;
    if (FAILED(apartment.result())) return fail("CoInitializeEx", apartment.result());
    const Result<ShellLink> created = create_shell_link();
    if (!created.ok()) return fail(created.message());
    const com_ptr<IShellLinkW>& link = created.value().link;
    if (const HRESULT result = created.value().file->Load(path.c_str(), STGM_READ); FAILED(result))
        return fail("cannot read " + arguments[0], result);

    int icon_index = 0;
    const std::string icon_location =
        read_text([&](wchar_t* buffer, int size) { return link->GetIconLocation(buffer, size, &icon_index); });
    const nlohmann::ordered_json shortcut = {
        {"target", target_path(*link.get())},
        {"working_dir", read_text([&](wchar_t* buffer, int size) { return link->GetWorkingDirectory(buffer, size); })},
        {"icon_location", icon_location},
        {"icon_index", icon_index},
        {"description", read_text([&](wchar_t* buffer, int size) { return link->GetDescription(buffer, size); })},
        {"arguments", read_text([&](wchar_t* buffer, int size) { return link->GetArguments(buffer, size); })},
    };
    write_stdout(shortcut.dump() + "\r\n");
    return 0;
}

}  // namespace
}  // namespace gloamrift::standin

int wmain(int, wchar_t**) { return gloamrift::standin::print_shortcut(); }
