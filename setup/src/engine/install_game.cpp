#include "engine/install_game.h"

#include <windows.h>

#include <vector>

#include "core/command_line_quote.h"
#include "core/folders.h"
#include "core/os_error.h"
#include "core/path_join.h"
#include "core/payload.h"
#include "core/process_start.h"
#include "core/product_info.h"
#include "core/setup_log.h"
#include "core/unique_handle.h"
#include "core/wide_text.h"
#include "engine/install_progress.h"
#include "engine/install_record.h"
#include "engine/pacer.h"
#include "engine/shortcuts.h"
#include "engine/stop_game.h"

namespace gloamrift {
namespace {

namespace stage = install_progress;

// Creates the folder and every missing parent; an existing folder is fine.
DWORD create_folder_tree(const std::wstring& folder) {
    if (folder.empty()) return ERROR_PATH_NOT_FOUND;
    if (CreateDirectoryW(folder.c_str(), nullptr)) return ERROR_SUCCESS;
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS
                                                                                                : ERROR_ALREADY_EXISTS;
    }
    if (error != ERROR_PATH_NOT_FOUND) return error;
    const size_t separator = folder.find_last_of(L"\\/");
    if (separator == std::wstring::npos || separator == 0) return error;
    const std::wstring parent = folder.substr(0, separator);
    if (parent.size() == 2 && parent[1] == L':') return error;  // the drive itself is missing
    if (const DWORD parent_error = create_folder_tree(parent)) return parent_error;
    if (CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return ERROR_SUCCESS;
    return GetLastError();
}

// Writes all of `bytes`, repeating the write for what was not yet accepted.
Status write_all(HANDLE file, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            return Status::failure(last_os_error_text());
        }
        if (written == 0) return Status::failure("failed to write whole buffer");
        bytes = bytes.subspan(written);
    }
    return Status::success();
}

// Writes the payload to `staging` in 1 MiB chunks, reporting after each one.
Status write_payload(const std::wstring& folder, const std::wstring& staging, const Pacer& pacer,
                     const ProgressSink& sink) {
    const unique_hfile file(CreateFileW(staging.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return Status::failure("Couldn't write to " + to_utf8(folder) + ": " + last_os_error_text());

    const std::span<const std::byte> bytes = payload();
    for (uint64_t written = 0; written < bytes.size();) {
        const auto chunk = bytes.subspan(written, std::min<uint64_t>(stage::kChunkSize, bytes.size() - written));
        if (Status status = write_all(file.get(), chunk); !status.ok()) {
            return Status::failure("Write failed: " + status.message());
        }
        written += chunk.size();
        const double percentage = stage::chunk_percentage(written, bytes.size());
        sink(percentage, stage::chunk_label(percentage));
        pacer.wait_until(stage::chunk_wait_target(percentage));
    }
    FlushFileBuffers(file.get());  // best effort: a failed flush does not stop the install
    return Status::success();
}

std::string make_shortcuts(bool startmenu, bool desktop, const std::wstring& folder, const std::wstring& game_exe) {
    std::string list;
    auto make = [&](std::string_view known) {
        const std::wstring shortcut = join_path(known_folder(known), product::kShortcutFile);
        create_shortcut(shortcut, game_exe, folder);
        if (!list.empty()) list += '|';
        list += to_utf8(shortcut);
    };
    if (startmenu) make("Programs");
    if (desktop) make("Desktop");
    return list;
}

}  // namespace

Status install_game(const std::wstring& folder, bool desktop, bool startmenu, bool paced, const ProgressSink& sink) {
    const Pacer pacer(paced);
    const std::wstring staging = join_path(folder, product::kStagingName);
    const std::wstring game_exe = join_path(folder, product::kGameExe);
    const std::wstring uninstaller = join_path(folder, product::kUninstaller);

    sink(stage::kPreparing, stage::kPreparingLabel);
    if (const DWORD error = create_folder_tree(folder)) {
        return Status::failure("Couldn't create " + to_utf8(folder) + ": " + os_error_text(error));
    }
    stop_game(folder);

    pacer.wait_until(stage::kUnsealingAt);
    sink(stage::kUnsealing, stage::kUnsealingLabel);
    if (Status status = write_payload(folder, staging, pacer, sink); !status.ok()) return status;

    DeleteFileW(game_exe.c_str());  // best effort; the move below replaces it anyway
    if (!MoveFileExW(staging.c_str(), game_exe.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return Status::failure("Couldn't place Gloamrift.exe: " + last_os_error_text());
    }

    sink(stage::kUninstallRune, stage::kUninstallRuneLabel);
    const auto self = running_executable_path();
    if (!self) return Status::failure(last_os_error_text());
    // Run from the uninstaller itself, the copy would be onto its own file.
    if (!same_path_components<wchar_t>(*self, uninstaller)) {
        CopyFileW(self->c_str(), uninstaller.c_str(), FALSE);  // best effort
    }

    pacer.wait_until(stage::kShortcutsAt);
    sink(stage::kShortcuts, stage::kShortcutsLabel);
    const std::string shortcut_list = make_shortcuts(startmenu, desktop, folder, game_exe);

    pacer.wait_until(stage::kRegisteringAt);
    sink(stage::kRegistering, stage::kRegisteringLabel);
    if (Status status = write_install_record(folder, game_exe, uninstaller, shortcut_list); !status.ok()) return status;

    pacer.wait_until(stage::kReadyAt);
    sink(stage::kReady, stage::kReadyLabel);
    log_line("installed v" + std::string(product::kVersion) + " to " + to_utf8(folder));
    return Status::success();
}

namespace {

// The process environment without WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS, as a block for
// CreateProcessW. Names compare without regard to case, as Windows compares them.
std::vector<wchar_t> environment_without_web_view_arguments() {
    constexpr std::wstring_view kDropped = L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS=";
    std::vector<wchar_t> block;
    wchar_t* strings = GetEnvironmentStringsW();
    if (!strings) return block;
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        const bool dropped = text.size() >= kDropped.size() &&
                             CompareStringOrdinal(text.data(), static_cast<int>(kDropped.size()), kDropped.data(),
                                                  static_cast<int>(kDropped.size()), TRUE) == CSTR_EQUAL;
        if (!dropped) block.insert(block.end(), text.begin(), text.end() + 1);  // with its terminator
    }
    FreeEnvironmentStringsW(strings);
    if (block.empty()) block.push_back(L'\0');
    block.push_back(L'\0');
    return block;
}

}  // namespace

void launch_game(const std::wstring& folder) {
    const std::wstring game_exe = join_path(folder, product::kGameExe);
    const auto line = build_command_line(to_utf8(game_exe), {});
    if (!line) return;
    const std::vector<wchar_t> environment = environment_without_web_view_arguments();
    start_detached_process({.application = game_exe,
                            .command_line = to_wide(*line),
                            .creation_flags = DETACHED_PROCESS,
                            .working_folder = folder,
                            .environment = environment.data()});
}

}  // namespace gloamrift
