// powershell.exe for the process runner's in-process tests: checks the fixed arguments and
// the statement that asks for UTF-8 output at the start of the script, and acts on the rest
// of the script word by word, so each test can make the child misbehave in one way.
//   echo:TEXT   writes TEXT and CRLF to standard output
//   cwd         writes its working folder
//   raw         writes bytes that are not valid UTF-8
//   flood       writes 4 MiB to standard error before anything to standard output
//   fail        writes to standard error only and exits with 1
//   linger      leaves a process behind that holds its standard error (as Wine's desktop
//               process does) and writes that process's id
//   sleep       sleeps for a minute (the process that linger leaves)
#include <windows.h>

#include <string>
#include <string_view>

#include "core/arguments/command_line.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"

namespace gloamrift {
namespace {

void write(DWORD stream, std::string_view bytes) {
    DWORD written = 0;
    WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

int run(const ArgList& args) {
    const std::string_view fixed[] = {"-NoProfile", "-NonInteractive", "-ExecutionPolicy", "Bypass", "-Command"};
    if (args.size() != 7) return 2;
    for (int i = 0; i < 5; ++i) {
        if (args[i + 1] != fixed[i]) return 2;
    }
    constexpr std::string_view kUtf8Output = "[Console]::OutputEncoding=[Text.UTF8Encoding]::new($false);";
    if (!args[6].starts_with(kUtf8Output)) return 2;
    const std::string script = args[6].substr(kUtf8Output.size());
    if (script.starts_with("echo:")) {
        write(STD_OUTPUT_HANDLE, script.substr(5) + "\r\n");
    } else if (script == "raw") {
        write(STD_OUTPUT_HANDLE,
              "\r\n a\xff"
              "b\xc3 \r\n");
    } else if (script == "flood") {
        write(STD_ERROR_HANDLE, std::string(4 << 20, 'e'));
        write(STD_OUTPUT_HANDLE, "flooded\r\n");
    } else if (script == "linger") {
        SetHandleInformation(GetStdHandle(STD_OUTPUT_HANDLE), HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        // The same fixed arguments and UTF-8 statement as any run, or the sleeper refuses at once.
        std::wstring command = L"\"" + std::wstring(self) +
                               L"\" -NoProfile -NonInteractive -ExecutionPolicy Bypass -Command "
                               L"[Console]::OutputEncoding=[Text.UTF8Encoding]::new($false);sleep";
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                            &startup, &info)) {
            return 3;
        }
        const unique_handle thread(info.hThread), process(info.hProcess);
        write(STD_OUTPUT_HANDLE, std::to_string(info.dwProcessId));
    } else if (script == "cwd") {
        wchar_t folder[MAX_PATH];
        const DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
        write(STD_OUTPUT_HANDLE, to_utf8(std::wstring_view(folder, length)));
    } else if (script == "sleep") {
        Sleep(60000);
    } else if (script == "fail") {
        write(STD_ERROR_HANDLE, "something went wrong\r\n");
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace gloamrift

int wmain() { return gloamrift::run(gloamrift::process_arguments()); }
