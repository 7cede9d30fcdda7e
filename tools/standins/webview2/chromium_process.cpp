#include "chromium_process.h"

#include <shellapi.h>

#include <charconv>
#include <chrono>
#include <optional>

#include "core/process/command_line_quote.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"
#include "library_location.h"
#include "wine_paths.h"

namespace gloamrift::standin {
namespace {
constexpr char kPython[] = "/usr/bin/python3";
constexpr char kChromium[] = "/usr/bin/chromium";
constexpr std::chrono::seconds kStartupTimeout{40};

// The supervisor script travels inside this library as a resource; it is written into the
// profile folder at each start.
std::optional<std::string> supervisor_script() {
    const HMODULE module = this_library();
    HRSRC resource = FindResourceW(module, L"CHROMIUM_SUPERVISOR", MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, resource));
}

bool write_file(const std::wstring& path, const std::string& bytes) {
    const unique_hfile file{
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)};
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::vector<std::string> split_arguments(const std::wstring& text) {
    // CommandLineToArgvW reads its first token as a program name, by other rules; give it one.
    const std::wstring command_line = L"x " + text;
    int count = 0;
    const unique_local_ptr<LPWSTR> arguments(CommandLineToArgvW(command_line.c_str(), &count));
    std::vector<std::string> result;
    for (int index = 1; arguments && index < count; ++index) result.push_back(to_utf8(arguments.get()[index]));
    return result;
}

bool is_unusable_port_switch(const std::string& argument) {
    constexpr std::string_view kPortSwitch = "--remote-debugging-port=";
    if (!argument.starts_with(kPortSwitch)) return false;
    const std::string_view port = std::string_view(argument).substr(kPortSwitch.size());
    return port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos;
}

// A connected pair of loopback sockets: one end for us, one for the supervisor's standard
// input and output.
bool socket_pair(unique_socket* ours, unique_socket* theirs) {
    unique_socket listener{::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    if (!listener || ::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener.get(), 1) != 0 ||
        getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return false;
    theirs->reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (!*theirs || ::connect(theirs->get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return false;
    ours->reset(::accept(listener.get(), nullptr, nullptr));
    // Our end must not leak into programs the host starts later: it would keep Chromium alive.
    return *ours && SetHandleInformation(reinterpret_cast<HANDLE>(ours->get()), HANDLE_FLAG_INHERIT, 0);
}

std::optional<std::string> read_line(SOCKET socket, std::chrono::steady_clock::duration timeout) {
    using std::chrono::microseconds;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<microseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return std::nullopt;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket, &readable);
        timeval wait{static_cast<long>(left / 1'000'000), static_cast<long>(left % 1'000'000)};
        char c = 0;
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0 || ::recv(socket, &c, 1, 0) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
}
}  // namespace

std::vector<std::string> chromium_command(const std::string& unix_profile_folder, const std::wstring& browser_arguments,
                                          const std::wstring& language) {
    std::vector<std::string> command = {
        kChromium,
        "--headless",
        "--no-sandbox",
        "--disable-gpu",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--no-default-browser-check",
        "--remote-debugging-port=0",
        "--user-data-dir=" + unix_profile_folder,
    };
    if (!language.empty()) command.push_back("--lang=" + to_utf8(language));
    for (std::string& argument : split_arguments(browser_arguments)) {
        // The stand-in needs DevTools whatever the host asks for (the runtime talks to its
        // browser over a pipe of its own): a port switch Chromium would take as "no DevTools at
        // all", such as an empty one, leaves ours in force.
        if (is_unusable_port_switch(argument)) continue;
        command.push_back(std::move(argument));
    }
    command.push_back("about:blank");
    return command;
}

std::unique_ptr<ChromiumProcess> ChromiumProcess::start(const std::wstring& profile_folder,
                                                        const std::vector<std::string>& command, std::string* error) {
    std::unique_ptr<ChromiumProcess> process{new ChromiumProcess()};
    const std::wstring script_path = profile_folder + L"\\standin-supervisor.py";
    const std::optional<std::string> script = supervisor_script();
    const std::optional<std::string> unix_script = unix_path_of(script_path);
    const std::optional<std::string> unix_profile = unix_path_of(profile_folder);
    const std::optional<std::wstring> python_program = windows_path_of(kPython);
    if (!script || !unix_script || !unix_profile || !python_program || !write_file(script_path, *script)) {
        *error = "cannot prepare the supervisor (not running under Wine?)";
        return nullptr;
    }

    unique_socket supervisor_end;
    if (!process->winsock_.ready() || !socket_pair(&process->supervisor_link_, &supervisor_end)) {
        *error = "cannot open the supervisor link: " + std::to_string(WSAGetLastError());
        return nullptr;
    }

    // Wine rebuilds a Unix program's argument vector from the command line by the rules of
    // CommandLineToArgvW, so the arguments are quoted as for any Windows program.
    std::vector<CommandArgument> arguments = {{*unix_script}, {*unix_profile}};
    for (const std::string& argument : command) arguments.push_back({argument});
    const std::optional<std::string> command_line = build_command_line("python3", arguments);
    if (!command_line) {
        *error = "the Chromium command line holds a NUL character";
        return nullptr;
    }
    std::wstring wide_command_line = to_wide(*command_line);

    // Wine starts a Unix program with the given standard handles mapped to its descriptors 0 and
    // 1; a socket is one of the few handles that have a Unix descriptor behind them. Without
    // DETACHED_PROCESS a GUI host's child would be given a new console, and Wine then hands it
    // /dev/null instead.
    const auto link = reinterpret_cast<HANDLE>(supervisor_end.get());
    SetHandleInformation(link, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = link;
    startup.hStdOutput = link;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(python_program->c_str(), wide_command_line.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, &started)) {
        *error = "cannot start " + std::string(kPython) + ": " + std::to_string(GetLastError());
        return nullptr;
    }
    // Wine gives no handles for a Unix program; whatever came back is closed.
    const unique_handle thread{started.hThread};
    const unique_handle process_handle{started.hProcess};
    supervisor_end.reset();

    const std::optional<std::string> line = read_line(process->supervisor_link_.get(), kStartupTimeout);
    const size_t space = line ? line->find(' ') : std::string::npos;
    if (space == std::string::npos) {
        *error = "Chromium did not report its DevTools endpoint (see chromium-standin.log in the profile)";
        return nullptr;
    }
    const char* port_end = line->data() + space;
    if (std::from_chars(line->data(), port_end, process->endpoint_.port).ptr != port_end) {
        *error = "unreadable DevTools endpoint: " + *line;
        return nullptr;
    }
    process->endpoint_.path = line->substr(space + 1);
    return process;
}

}  // namespace gloamrift::standin
