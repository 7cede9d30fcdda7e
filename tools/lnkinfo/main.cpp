// lnkinfo.exe SHORTCUT.lnk: prints what a shortcut file holds, read through the shell's own
// IShellLinkW, as one JSON object (UTF-8) so that the Wine tests can check shortcuts:
// {"target":..., "working_dir":..., "icon_location":..., "icon_index":N, "description":...,
//  "arguments":...}. Exit code 1 with a message on standard error when it cannot be read.

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "console_io.h"
#include "win_owners.h"
#include "win_text.h"

namespace {

// Longer than any path the shell stores; the getters truncate, never fail, on a short buffer.
constexpr int kTextCapacity = 32768;

std::string json_string(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    quoted += escape;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

// Calls one of IShellLinkW's getters, which all fill a caller's buffer of a given size.
template <class Getter>
std::string read_text(Getter getter) {
    std::wstring buffer(kTextCapacity, L'\0');
    if (FAILED(getter(buffer.data(), kTextCapacity))) return {};
    buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
    return standin::to_utf8(buffer);
}

// The target as the shortcut's item ID list names it. Wine keeps the second copy of the
// path, the one GetPath reads, in the ANSI code page only, so that copy turns characters
// such as U+201B into "?"; the ID list keeps them. GetPath, unresolved, serves shortcuts
// whose target is no file system item.
std::string target_path(IShellLinkW& link) {
    standin::UniqueIdList items;
    if (SUCCEEDED(link.GetIDList(items.out())) && items) {
        std::wstring path(kTextCapacity, L'\0');
        if (::SHGetPathFromIDListEx(items.get(), path.data(), kTextCapacity, GPFIDL_DEFAULT)) {
            path.resize(wcsnlen(path.c_str(), path.size()));
            return standin::to_utf8(path);
        }
    }
    return read_text([&](wchar_t* buffer, int size) { return link.GetPath(buffer, size, nullptr, SLGP_RAWPATH); });
}

int fail(const std::string& message) {
    standin::write_stderr("lnkinfo: " + message + "\r\n");
    return 1;
}

}  // namespace

int wmain(int, wchar_t**) {
    std::vector<std::string> arguments = standin::command_line_arguments();
    if (arguments.size() != 1) return fail("usage: lnkinfo.exe SHORTCUT.lnk");
    std::wstring path = standin::to_wide(arguments[0]);

    standin::ComApartment apartment;
    if (FAILED(apartment.result())) return fail("CoInitializeEx: " + standin::hresult_text(apartment.result()));
    standin::ComPtr<IShellLinkW> link;
    HRESULT result = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.out());
    if (FAILED(result)) return fail("CoCreateInstance(ShellLink): " + standin::hresult_text(result));
    standin::ComPtr<IPersistFile> file;
    if (result = link->QueryInterface(IID_IPersistFile, file.out()); FAILED(result))
        return fail("QueryInterface(IPersistFile): " + standin::hresult_text(result));
    if (result = file->Load(path.c_str(), STGM_READ); FAILED(result))
        return fail("cannot read " + arguments[0] + ": " + standin::hresult_text(result));

    std::string target = target_path(*link.get());
    std::string working_dir =
        read_text([&](wchar_t* buffer, int size) { return link->GetWorkingDirectory(buffer, size); });
    int icon_index = 0;
    std::string icon_location =
        read_text([&](wchar_t* buffer, int size) { return link->GetIconLocation(buffer, size, &icon_index); });
    std::string description = read_text([&](wchar_t* buffer, int size) { return link->GetDescription(buffer, size); });
    std::string shortcut_arguments =
        read_text([&](wchar_t* buffer, int size) { return link->GetArguments(buffer, size); });

    standin::write_stdout(
        "{\"target\":" + json_string(target) + ",\"working_dir\":" + json_string(working_dir) +
        ",\"icon_location\":" + json_string(icon_location) + ",\"icon_index\":" + std::to_string(icon_index) +
        ",\"description\":" + json_string(description) + ",\"arguments\":" + json_string(shortcut_arguments) + "}\r\n");
    return 0;
}
