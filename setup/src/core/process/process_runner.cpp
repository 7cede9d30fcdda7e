#include "core/process/process_runner.h"

#include "core/process/child_output.h"
#include "core/process/discarding_reader.h"
#include "core/process/inherited_handles.h"
#include "core/product/folders.h"
#include "core/win32/os_error.h"
#include "core/process/process_start.h"
#include "core/process/program_location.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"

namespace gloamrift {
namespace {

constexpr std::string_view kPowerShell = "powershell.exe";

// The first statement of every script. Windows PowerShell encodes what it writes to a
// redirected standard output with [Console]::OutputEncoding, which is the console's OEM
// code page (437, 850, 866, 932, ... by locale) unless set: a profile or desktop folder
// with letters outside that code page would come back damaged. UTF-8 carries every path;
// without a byte order mark, which the runner would otherwise have to skip.
constexpr std::string_view kUtf8Output = "[Console]::OutputEncoding=[Text.UTF8Encoding]::new($false);";

struct ChildCommand {
    std::wstring application;
    std::wstring command_line;
};

// `application` is where the program file was found, absent when it was not.
Result<ChildCommand> child_command(std::string_view program, std::optional<std::wstring> application,
                                   const std::vector<CommandArgument>& arguments) {
    const std::optional<std::string> line = build_command_line(program, arguments);
    if (!line) return Result<ChildCommand>::failure(os_error(ERROR_INVALID_PARAMETER));
    if (!application) return Result<ChildCommand>::failure(make_message<MessageId::kProgramNotFound>());
    return ChildCommand{std::move(*application), to_wide(*line)};
}

struct Pipe {
    unique_handle read;   // the installer's end
    unique_handle write;  // the child's end, inheritable
};

std::optional<Pipe> create_output_pipe() {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    Pipe pipe;
    if (!CreatePipe(pipe.read.put(), pipe.write.put(), &inheritable, 0)) return std::nullopt;
    if (!SetHandleInformation(pipe.read.get(), HANDLE_FLAG_INHERIT, 0)) return std::nullopt;
    return pipe;
}

// Reads `pipe` until the stream ends. Only a failed read ends it (ERROR_BROKEN_PIPE once
// every write end is closed, or any other failure, which keeps what was read so far); a
// read of no bytes is a write of no bytes.
std::string read_to_end(HANDLE pipe) {
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr)) bytes.append(buffer, read);
    return bytes;
}

// Runs the child hidden in `working_folder` with its output streams on pipes, reads both at
// once, and waits for it. Returns the standard output's bytes.
Result<std::string> run_capturing(const Result<ChildCommand>& command, const std::wstring& working_folder) {
    if (!command.ok()) return Result<std::string>::failure(command.error());

    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    unique_hfile null_input(
        CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0, nullptr));
    if (!null_input) return Result<std::string>::failure(last_os_error());
    std::optional<Pipe> output = create_output_pipe();
    if (!output) return Result<std::string>::failure(last_os_error());
    std::optional<Pipe> errors = create_output_pipe();
    if (!errors) return Result<std::string>::failure(last_os_error());

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = null_input.get();
    startup.StartupInfo.hStdOutput = output->write.get();
    startup.StartupInfo.hStdError = errors->write.get();
    const InheritedHandles inherited({null_input.get(), output->write.get(), errors->write.get()});
    DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
    if (inherited.get()) {
        startup.lpAttributeList = inherited.get();
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    }

    std::wstring command_line = command.value().command_line;  // CreateProcessW may write into it
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(command.value().application.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                        nullptr, working_folder.c_str(), &startup.StartupInfo, &info)) {
        return Result<std::string>::failure(last_os_error());
    }
    const unique_handle process(info.hProcess);
    const unique_handle thread(info.hThread);
    // Only the child may hold the write ends now, so a stream ends when the child closes it.
    null_input.reset();
    output->write.reset();
    errors->write.reset();
    // Stopped when this returns: by then the child has ended, and nobody reads its errors.
    DiscardingReader error_reader(std::move(errors->read));
    std::string bytes = read_to_end(output->read.get());

    if (WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0) {
        return Result<std::string>::failure(last_os_error());
    }
    DWORD exit_code = 0;  // queried so that a child that cannot be asked counts as failed; not examined
    if (!GetExitCodeProcess(process.get(), &exit_code)) return Result<std::string>::failure(last_os_error());
    return bytes;
}

}  // namespace

std::string run_powershell(std::string_view script, SetupLog& log) {
    // A failure is logged and gives empty text, which every caller takes as no answer: none has more to do.
    // PowerShell's working folder is the system folder, never the installer's (Downloads, as
    // a rule), so nothing it loads or resolves relative to it comes from there.
    const std::wstring working_folder = system_folder();
    if (working_folder.empty()) {
        log.append("ps failed: " + last_os_error_text());
        return {};
    }
    const std::vector<CommandArgument> arguments{
        {"-NoProfile"}, {"-NonInteractive"}, {"-ExecutionPolicy"},
        {"Bypass"},     {"-Command"},        {std::string(kUtf8Output) + std::string(script)}};
    const Result<std::string> output =
        run_capturing(child_command(kPowerShell, find_powershell(), arguments), working_folder);
    if (!output.ok()) {
        log.append("ps failed: " + output.message());
        return {};
    }
    std::optional<std::string> text = child_output_text(output.value());
    if (!text) {
        log.append("ps failed: its output is not UTF-8");
        return {};
    }
    return std::move(*text);
}

Status start_detached(std::string_view program, const std::vector<CommandArgument>& arguments,
                      const std::optional<std::wstring>& working_folder, DWORD creation_flags, HANDLE standard_input) {
    const Result<ChildCommand> command = child_command(program, find_program(to_wide(program)), arguments);
    if (!command.ok()) return Status::failure(command.error());
    return start_detached_process({.application = command.value().application,
                                   .command_line = command.value().command_line,
                                   .creation_flags = creation_flags | CREATE_UNICODE_ENVIRONMENT,
                                   .working_folder = working_folder,
                                   .standard_input = standard_input});
}

}  // namespace gloamrift
