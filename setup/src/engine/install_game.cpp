#include "engine/install_game.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/paths/path_join.h"
#include "core/paths/path_length_rule.h"
#include "core/payload/crc32c.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/install_progress.h"
#include "engine/install_space.h"
#include "engine/pipeline_steps.h"
#include "engine/record_values.h"
#include "engine/shortcuts.h"
#include "engine/stop_game.h"

namespace gloamrift {
namespace {

// The failure of an installer whose copy of the game is not what was built (a download cut
// short, a flipped bit). Its staging file goes when dropped, as every unplaced one does.
Status refuse_damaged_installer(Message detail) {
    return Status::failure(make_message<MessageId::kInstallerDamaged>(std::move(detail)));
}

// Writes the game to `staging`, reporting after each chunk, and checks that what was written
// is the game the build recorded.
Status write_payload(const InstallSource& installer, StagedFile& staging, const PipelineRun& run) {
    const Result<uint64_t> start = installer.game_offset();
    if (!start.ok()) return Status::failure(make_message<MessageId::kCouldntReadInstaller>(start.error()));

    std::vector<std::byte> buffer(install_progress::kChunkSize);
    uint32_t crc = 0;
    const Status written = write_in_chunks(
        installer.game_size(),
        [&](uint64_t offset, uint64_t size) {
            const std::span<std::byte> chunk(buffer.data(), size);
            if (Status status = installer.read_at(start.value() + offset, chunk); !status.ok()) {
                return refuse_damaged_installer(status.error());
            }
            crc = crc32c::extend(crc, chunk);
            if (Status status = staging.write(chunk); !status.ok()) {
                return Status::failure(make_message<MessageId::kWriteFailed>(status.error()));
            }
            return Status::success();
        },
        run);
    if (!written.ok()) return written;
    if (crc != installer.game_checksum()) {
        return refuse_damaged_installer(make_message<MessageId::kGameFailsChecksum>());
    }
    return Status::success();
}

// A run that was ended part-way (a kill, a crash, a power loss) may have left its staging
// files behind.
void delete_stray_staging_files(Machine& machine, const std::wstring& folder) {
    for (const std::wstring_view name : {product::kStagingName, product::kUninstallerStagingName}) {
        machine.delete_file(join_path(folder, name));  // a file that stays is replaced when written
    }
}

// Writes the game beside its place, then puts that same file in the game's place.
Status place_game(Machine& machine, const std::wstring& folder, const std::wstring& game_exe, const PipelineRun& run) {
    Result<std::unique_ptr<StagedFile>> created = machine.stage_file(join_path(folder, product::kStagingName));
    if (!created.ok()) return Status::failure(make_message<MessageId::kCouldntWrite>(to_utf8(folder), created.error()));
    const std::unique_ptr<StagedFile> staging = std::move(created).take();
    if (Status status = write_payload(machine.installer(), *staging, run); !status.ok()) return status;
    if (Status placed = staging->place(game_exe); !placed.ok()) {
        return Status::failure(make_message<MessageId::kCouldntPlaceGame>(placed.error()));
    }
    return Status::success();
}

// Copies the installer's file, as the run opened it, to `staging_path` and puts it in place
// as `uninstaller`.
Status copy_installer(Machine& machine, const std::wstring& staging_path, const std::wstring& uninstaller) {
    const InstallSource& installer = machine.installer();
    const Result<uint64_t> size = installer.size();
    if (!size.ok()) return Status::failure(size.error());
    Result<std::unique_ptr<StagedFile>> created = machine.stage_file(staging_path);
    if (!created.ok()) return Status::failure(created.error());
    const std::unique_ptr<StagedFile> staging = std::move(created).take();
    std::vector<std::byte> buffer(install_progress::kChunkSize);
    for (uint64_t copied = 0; copied < size.value();) {
        const std::span<std::byte> chunk(buffer.data(), std::min<uint64_t>(buffer.size(), size.value() - copied));
        if (Status status = installer.read_at(copied, chunk); !status.ok()) return status;
        if (Status status = staging->write(chunk); !status.ok()) return status;
        copied += chunk.size();
    }
    return staging->place(uninstaller);
}

// Copies the running installer beside the game as `uninstaller`; a failed copy is logged and
// otherwise ignored, leaving an earlier uninstaller whole. Fails only when the installer's own
// path cannot be found.
Status place_uninstaller(Machine& machine, const std::wstring& folder, const std::wstring& uninstaller) {
    const InstallSource& installer = machine.installer();
    if (installer.path().empty()) return installer.status();
    // Run from the uninstaller itself, the copy would be onto its own file.
    if (same_path_components<wchar_t>(installer.path(), uninstaller)) return Status::success();
    const std::wstring staging = join_path(folder, product::kUninstallerStagingName);
    if (Status copied = copy_installer(machine, staging, uninstaller); !copied.ok()) {
        machine.log().append("uninstaller copy failed: " + copied.message());
    }
    return Status::success();
}

// Makes the chosen shortcuts; returns the list of their paths for the record, each listed
// whether or not its creation worked.
std::string make_shortcuts(Machine& machine, ShortcutChoice shortcuts, const std::wstring& folder,
                           const std::wstring& game_exe) {
    std::string list;
    auto make = [&](std::string_view known) {
        const std::wstring shortcut = join_path(known_folder(machine, known), product::kShortcutFile);
        create_shortcut(machine, shortcut, game_exe, folder);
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

std::wstring install_folder(Machine& machine, const std::wstring& target) {
    return machine.full_path(target).value_or(target);
}

Status check_install_folder(Machine& machine, const std::wstring& target) {
    return check_full_folder(install_folder(machine, target));
}

Status check_install_space(Machine& machine, const std::wstring& target) {
    return check_free_space(machine, install_folder(machine, target));
}

Status install_game(Machine& machine, const std::wstring& target, ShortcutChoice shortcuts, Pacing pacing,
                    const ProgressSink& sink) {
    const std::wstring folder = install_folder(machine, target);
    // Refused before anything is made: on Windows such a folder would fail half-way through.
    if (Status fits = check_full_folder(folder); !fits.ok()) return fits;
    const std::wstring game_exe = join_path(folder, product::kGameExe);
    const std::wstring uninstaller = join_path(folder, product::kUninstaller);
    std::string shortcut_list;  // made by one step, recorded by a later one

    const std::vector<PipelineStep> steps = install_steps({
        .prepare_folder =
            [&](const PipelineRun&) {
                if (Status status = machine.create_install_folder(folder); !status.ok()) return status;
                // Before anything is stopped or written: an install that cannot fit on the drive
                // would stop half-way, with the game already closed.
                if (Status room = check_free_space(machine, folder); !room.ok()) return room;
                stop_game(machine, folder);
                delete_stray_staging_files(machine, folder);
                return Status::success();
            },
        .place_game = [&](const PipelineRun& run) { return place_game(machine, folder, game_exe, run); },
        .place_uninstaller = [&](const PipelineRun&) { return place_uninstaller(machine, folder, uninstaller); },
        .make_shortcuts = unfailing([&] { shortcut_list = make_shortcuts(machine, shortcuts, folder, game_exe); }),
        .write_record =
            [&](const PipelineRun&) {
                return machine.write_record(install_record_values(folder, game_exe, uninstaller, shortcut_list));
            },
        .log_install = unfailing(
            [&] { machine.log().append("installed v" + std::string(product::kVersion) + " to " + to_utf8(folder)); }),
    });
    return run_pipeline(steps, machine.clock(), pacing, sink);
}

}  // namespace gloamrift
