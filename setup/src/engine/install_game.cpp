#include "engine/install_game.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/process/command_line_quote.h"
#include "core/product/crc32c.h"
#include "core/paths/file_names.h"
#include "core/product/folders.h"
#include "core/paths/full_path.h"
#include "core/win32/os_error.h"
#include "core/paths/path_join.h"
#include "core/paths/path_length_rule.h"
#include "core/product/payload.h"
#include "core/process/process_start.h"
#include "core/product/product_info.h"
#include "core/product/setup_log.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"
#include "engine/file_placement.h"
#include "engine/file_removal.h"
#include "engine/folder_access.h"
#include "engine/folder_creation.h"
#include "engine/install_progress.h"
#include "engine/install_record.h"
#include "engine/install_space.h"
#include "engine/pipeline_steps.h"
#include "engine/shortcuts.h"
#include "engine/stop_game.h"

namespace gloamrift {
namespace {

// The failure of an installer whose copy of the game is not what was built (a download cut
// short, a flipped bit). Its staging file goes when closed, as every unplaced one does.
Status refuse_damaged_installer(Message detail) {
    return Status::failure(make_message<MessageId::kInstallerDamaged>(std::move(detail)));
}

// Writes the payload to `staging`, reporting after each chunk, and checks that what was
// written is the game the build recorded.
Status write_payload(const InstallerFile& installer, StagingFile& staging, const PipelineRun& run) {
    Result<PayloadReader> opened = PayloadReader::open(installer);
    if (!opened.ok()) return Status::failure(make_message<MessageId::kCouldntReadInstaller>(opened.error()));
    PayloadReader reader = std::move(opened).take();

    std::vector<std::byte> buffer(install_progress::kChunkSize);
    uint32_t crc = 0;
    const Status written = write_in_chunks(
        payload_size(),
        [&](uint64_t, uint64_t size) {
            const std::span<std::byte> chunk(buffer.data(), size);
            if (Status status = reader.read(chunk); !status.ok()) return refuse_damaged_installer(status.error());
            crc = crc32c::extend(crc, chunk);
            if (Status status = staging.write(chunk); !status.ok()) {
                return Status::failure(make_message<MessageId::kWriteFailed>(status.error()));
            }
            return Status::success();
        },
        run);
    if (!written.ok()) return written;
    if (crc != payload_checksum()) return refuse_damaged_installer(make_message<MessageId::kGameFailsChecksum>());
    return Status::success();
}

// A run that was ended part-way (a kill, a crash, a power loss) may have left its staging
// files behind.
void delete_stray_staging_files(const std::wstring& folder) {
    for (const std::wstring_view name : {product::kStagingName, product::kUninstallerStagingName}) {
        delete_file(join_path(folder, name));  // best effort: a file that stays is replaced when written
    }
}

// Writes the payload beside the game, then puts that same file in the game's place.
Status place_game(const InstallerFile& installer, const std::wstring& folder, const std::wstring& game_exe,
                  const PipelineRun& run, Clock& clock) {
    Result<StagingFile> created = StagingFile::create(join_path(folder, product::kStagingName));
    if (!created.ok()) return Status::failure(make_message<MessageId::kCouldntWrite>(to_utf8(folder), created.error()));
    StagingFile staging = std::move(created).take();
    if (Status status = write_payload(installer, staging, run); !status.ok()) return status;
    if (const DWORD error = staging.place(game_exe, clock)) {
        return Status::failure(make_message<MessageId::kCouldntPlaceGame>(os_error(error)));
    }
    return Status::success();
}

// Copies the installer's file, as the run opened it, to `staging` and puts it in place as
// `uninstaller`.
Status copy_installer(const InstallerFile& installer, const std::wstring& staging_path, const std::wstring& uninstaller,
                      Clock& clock) {
    const Result<uint64_t> size = installer.size();
    if (!size.ok()) return Status::failure(size.error());
    Result<StagingFile> created = StagingFile::create(staging_path);
    if (!created.ok()) return Status::failure(created.error());
    StagingFile staging = std::move(created).take();
    std::vector<std::byte> buffer(install_progress::kChunkSize);
    for (uint64_t copied = 0; copied < size.value();) {
        const std::span<std::byte> chunk(buffer.data(), std::min<uint64_t>(buffer.size(), size.value() - copied));
        if (Status status = installer.read_at(copied, chunk); !status.ok()) return status;
        if (Status status = staging.write(chunk); !status.ok()) return status;
        copied += chunk.size();
    }
    if (const DWORD error = staging.place(uninstaller, clock)) return Status::failure(os_error(error));
    return Status::success();
}

// Copies the running installer beside the game as `uninstaller`; a failed copy is logged and
// otherwise ignored, leaving an earlier uninstaller whole. Fails only when the installer's own
// path cannot be found.
Status place_uninstaller(const InstallerFile& installer, const std::wstring& folder, const std::wstring& uninstaller,
                         Clock& clock) {
    if (installer.path().empty()) return installer.status();
    // Run from the uninstaller itself, the copy would be onto its own file.
    if (same_path_components<wchar_t>(installer.path(), uninstaller)) return Status::success();
    const std::wstring staging = join_path(folder, product::kUninstallerStagingName);
    if (Status copied = copy_installer(installer, staging, uninstaller, clock); !copied.ok()) {
        log_line("uninstaller copy failed: " + copied.message());
    }
    return Status::success();
}

// Makes the chosen shortcuts; returns the list of their paths for the record, each listed
// whether or not its creation worked.
std::string make_shortcuts(ShortcutChoice shortcuts, const std::wstring& folder, const std::wstring& game_exe) {
    std::string list;
    auto make = [&](std::string_view known) {
        const std::wstring shortcut = join_path(known_folder(known), product::kShortcutFile);
        create_shortcut(shortcut, game_exe, folder);
        if (!list.empty()) list += '|';
        list += to_utf8(shortcut);
    };
    if (shortcuts.startmenu) make("Programs");
    if (shortcuts.desktop) make("Desktop");
    return list;
}

// `folder` is a full path already.
Status check_full_folder(const std::wstring& folder) {
    const std::optional<std::wstring> longest = path_past_limit<wchar_t>(folder, product::kPlacedFileNames);
    if (!longest) return Status::success();
    return Status::failure(make_message<MessageId::kPathTooLong>(to_utf8(folder), to_utf8(*longest), longest->size(),
                                                                 static_cast<std::size_t>(kMaxPath - 1)));
}

}  // namespace

Status check_install_folder(const std::wstring& target) {
    return check_full_folder(full_path(target).value_or(target));
}

Status check_install_space(const InstallerFile& installer, const std::wstring& target) {
    return check_free_space(installer, full_path(target).value_or(target));
}

Status install_game(const InstallerFile& installer, const std::wstring& target, ShortcutChoice shortcuts, Pacing pacing,
                    Clock& clock, const ProgressSink& sink) {
    // Resolved once, before anything uses it: what is recorded, logged or handed to a script
    // must name this folder from any working folder (Apps & features, a shortcut, the next run).
    const std::wstring folder = full_path(target).value_or(target);
    // Refused before anything is made: on Windows such a folder would fail half-way through.
    if (Status fits = check_full_folder(folder); !fits.ok()) return fits;
    const std::wstring game_exe = join_path(folder, product::kGameExe);
    const std::wstring uninstaller = join_path(folder, product::kUninstaller);
    std::string shortcut_list;  // made by one step, recorded by a later one

    const std::vector<PipelineStep> steps = install_steps({
        .prepare_folder =
            [&](const PipelineRun&) {
                const FolderProtection protection = FolderProtection::for_install_folder(folder);
                if (Status status = create_folder_tree(folder, protection.descriptor()); !status.ok()) return status;
                protection.close_to_other_accounts(folder);
                // Before anything is stopped or written: an install that cannot fit on the drive
                // would stop half-way, with the game already closed.
                if (Status room = check_free_space(installer, folder); !room.ok()) return room;
                stop_game(folder, clock);
                delete_stray_staging_files(folder);
                return Status::success();
            },
        .place_game = [&](const PipelineRun& run) { return place_game(installer, folder, game_exe, run, clock); },
        .place_uninstaller =
            [&](const PipelineRun&) { return place_uninstaller(installer, folder, uninstaller, clock); },
        .make_shortcuts = unfailing([&] { shortcut_list = make_shortcuts(shortcuts, folder, game_exe); }),
        .write_record =
            [&](const PipelineRun&) { return write_install_record(folder, game_exe, uninstaller, shortcut_list); },
        .log_install =
            unfailing([&] { log_line("installed v" + std::string(product::kVersion) + " to " + to_utf8(folder)); }),
    });
    return run_pipeline(steps, clock, pacing, sink);
}

namespace {

// The process environment without WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS, as a block for
// CreateProcessW. Names compare without regard to case, as Windows compares them.
std::vector<wchar_t> environment_without_web_view_arguments() {
    constexpr std::wstring_view kDropped = L"WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS=";
    std::vector<wchar_t> block;
    const unique_environment_strings strings(GetEnvironmentStringsW());
    if (!strings) return block;
    for (const wchar_t* entry = strings.get(); *entry; entry += wcslen(entry) + 1) {
        const std::wstring_view text(entry);
        // With its terminator.
        if (!starts_with_file_name(text, kDropped)) block.insert(block.end(), text.begin(), text.end() + 1);
    }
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
    // A game that cannot be started is not the installer's failure: nothing is reported.
    (void)start_detached_process({.application = game_exe,
                                  .command_line = to_wide(*line),
                                  .creation_flags = DETACHED_PROCESS,
                                  .working_folder = folder,
                                  .environment = environment.data()});
}

}  // namespace gloamrift
