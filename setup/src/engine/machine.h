// Everything the install and the uninstall do to the computer goes through this one interface:
// the files, the installation record, PowerShell, the clock and the log. The operations over it
// (install_game.h, uninstall.h, install_record.h) only decide: which steps, in which order, what
// is recorded and logged, and which failure ends a run. windows_machine.h is the real computer;
// the unit tests run the same operations against one held in memory.
//
// Paths are wide text as Windows gives them (UTF-16 code units, wide_text.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/product/setup_log.h"
#include "core/product/status.h"
#include "engine/clock.h"
#include "engine/record_values.h"

namespace gloamrift {

// A file written beside the one it is to replace and then renamed over it in one step
// (file_placement.h): at every instant the target holds the whole old file or the whole new one.
// One that is dropped before it is placed is deleted.
class StagedFile {
public:
    virtual ~StagedFile() = default;

    // Appends all of `bytes`. Fails with the system's text.
    virtual Status write(std::span<const std::byte> bytes) = 0;

    // Flushes the file and renames it to `target`, replacing what is there; a brief refusal is
    // tried again for a few seconds. Fails with the system's text for the last refusal.
    virtual Status place(const std::wstring& target) = 0;
};

// The installer's own file as the run opened it, and the game inside it.
class InstallSource {
public:
    virtual ~InstallSource() = default;

    // Success when the installer's file is open; otherwise why it is not.
    virtual Status status() const = 0;
    // The path it was opened by; empty when the system could not tell it.
    virtual const std::wstring& path() const = 0;
    virtual Result<uint64_t> size() const = 0;
    // Fills `buffer` from `offset` of the file; fails when the file ends before it is full.
    virtual Status read_at(uint64_t offset, std::span<std::byte> buffer) const = 0;

    // Where the game begins in the file; fails when the file is not open or does not hold it.
    virtual Result<uint64_t> game_offset() const = 0;
    // The game's length and its CRC-32C, as the build recorded them.
    virtual uint64_t game_size() const = 0;
    virtual uint32_t game_checksum() const = 0;
};

// The free space of a folder's volume.
struct VolumeSpace {
    std::wstring volume;      // the volume's mount point, "D:\" or "\\server\share\"
    uint64_t free_bytes = 0;  // what this user may still take there, quotas included
};

class Machine {
public:
    virtual ~Machine() = default;

    virtual Clock& clock() = 0;
    virtual SetupLog& log() = 0;
    virtual const InstallSource& installer() = 0;

    // The running program's full path; absent when the system cannot tell it.
    virtual std::optional<std::wstring> running_program() = 0;
    // The user's temporary folder, with its trailing separator.
    virtual std::wstring temp_folder() = 0;
    // Where the game keeps the player's progress.
    virtual std::wstring saved_data_folder() = 0;
    // Where an install goes when nobody names a folder.
    virtual std::wstring default_install_folder() = 0;

    // Path rules that are the file system's own.
    // `path` made absolute against the working folder as every file call reads it; absent when
    // it cannot be resolved.
    virtual std::optional<std::wstring> full_path(const std::wstring& path) = 0;
    // True when `a` and `b` name the same file, as the file system compares names.
    virtual bool same_file_name(std::wstring_view a, std::wstring_view b) = 0;
    // `text` in lower case by the invariant rule of the system.
    virtual std::wstring lower_case(const std::wstring& text) = 0;

    // Files and folders.
    // Makes the install folder and its missing parents, closed to other accounts where it lies
    // outside the user's profile; fails with the user's message "Couldn't create {folder}: …".
    virtual Status create_install_folder(const std::wstring& folder) = 0;
    virtual bool exists(const std::wstring& path) = 0;
    // The size of the file at `path`; 0 when there is none or it is a folder.
    virtual uint64_t file_size(const std::wstring& path) = 0;
    // Absent when the system cannot tell.
    virtual std::optional<VolumeSpace> free_space(const std::wstring& folder) = 0;
    // Creates `path` (or empties a file of that name), held for this run alone.
    virtual Result<std::unique_ptr<StagedFile>> stage_file(const std::wstring& path) = 0;
    // Deletes the file; what cannot be deleted stays, unreported.
    virtual void delete_file(const std::wstring& path) = 0;
    // As delete_file, tried again while the system refuses for a moment. Success when the file
    // is gone (also when it was not there), else the system's text for the last refusal.
    virtual Status delete_file_patiently(const std::wstring& path) = 0;
    // Deletes `folder` with everything in it; links are removed as links, never entered.
    virtual void remove_folder_tree(const std::wstring& folder) = 0;
    // After the game and the record have gone: the uninstaller (moved away first when it is the
    // running program), then the folder when nothing else is in it (folder_removal.h).
    virtual void remove_installation_folder(const std::wstring& folder) = 0;

    // The installation record (the per-user uninstall key).
    // Creates or opens the key and writes each value; one that cannot be written is skipped.
    // Fails only when the key cannot be created or opened.
    virtual Status write_record(std::span<const RecordValue> values) = 0;
    // A text value of the record by the readers' rule (record_text.h); absent when there is no
    // record or no such text value.
    virtual std::optional<std::string> read_record_text(std::wstring_view name) = 0;
    // Deletes the record with everything below it; the outcome is not reported.
    virtual void delete_record() = 0;

    // Runs `script` in a hidden Windows PowerShell and returns what it printed, trimmed; empty
    // when it could not run (the log then says why).
    virtual std::string run_powershell(std::string_view script) = 0;
    // Starts the installed game in `folder`, detached; a game that cannot start is not the
    // installer's failure, so nothing is reported.
    virtual void launch_game(const std::wstring& folder) = 0;
};

}  // namespace gloamrift
