// A computer held in memory for the install and uninstall tests: a file system of named files
// (each kept as its size and CRC-32C, so a 130 MB game costs nothing), the installation record,
// PowerShell that answers the known-folder question, the fake clock and a recording log. Every
// change it is asked to make is written to one list of effects, in order, so a test reads what a
// run did as a sequence; and each kind of failure Windows can give is there to be switched on.
//
// Paths are Windows paths; names compare without regard to ASCII letter case, as the file
// system compares them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <variant>
#include <string>
#include <vector>

#include "core/paths/path_join.h"
#include "core/paths/path_rules.h"
#include "core/payload/crc32c.h"
#include "core/product/message.h"
#include "core/text/wide_text.h"
#include "core/win32/os_error_format.h"
#include "engine/machine.h"
#include "engine/powershell_scripts.h"
#include "fake_clock.h"
#include "recording_log.h"

namespace gloamrift {

struct FakeFile {
    uint64_t size = 0;
    uint32_t crc = 0;

    bool operator==(const FakeFile&) const = default;
};

// The failure Windows gives for a file another program holds open.
inline Message sharing_violation() {
    return make_message<MessageId::kSystemError>(
        format_os_error("The process cannot access the file because it is being used by another process.", 32));
}

inline Message disk_full() {
    return make_message<MessageId::kSystemError>(format_os_error("There is not enough space on the disk.", 112));
}

// The installer's file: `size` bytes whose content is a function of the offset, with the game
// somewhere inside it.
class FakeInstaller final : public InstallSource {
public:
    FakeInstaller(std::wstring path, uint64_t size, uint64_t game_offset, uint64_t game_size)
        : path_(std::move(path)), size_(size), game_offset_(game_offset), game_size_(game_size) {
        game_checksum_ = checksum_of(game_offset, game_size);
    }

    // The file's content: runs of 4 KiB of one byte value each, cheap to produce at any offset.
    static std::byte byte_at(uint64_t offset) { return std::byte(((offset >> 12) * 37 + 11) & 0xFF); }

    static void fill(uint64_t offset, std::span<std::byte> buffer) {
        for (size_t done = 0; done < buffer.size();) {
            const uint64_t at = offset + done;
            const size_t run = std::min<uint64_t>(buffer.size() - done, 4096 - (at & 4095));
            std::memset(buffer.data() + done, static_cast<int>(byte_at(at)), run);
            done += run;
        }
    }

    // Kept per span, so that the real game's size costs its pass once per test program.
    static uint32_t checksum_of(uint64_t offset, uint64_t size) {
        static std::map<std::pair<uint64_t, uint64_t>, uint32_t> known;
        const auto [at, added] = known.try_emplace({offset, size}, 0);
        if (added) at->second = compute_checksum(offset, size);
        return at->second;
    }

    static uint32_t compute_checksum(uint64_t offset, uint64_t size) {
        std::vector<std::byte> buffer(1 << 20);
        uint32_t crc = 0;
        for (uint64_t done = 0; done < size;) {
            const auto part = std::span(buffer).first(std::min<uint64_t>(buffer.size(), size - done));
            fill(offset + done, part);
            crc = crc32c::extend(crc, part);
            done += part.size();
        }
        return crc;
    }

    Status status() const override { return open_error ? Status::failure(*open_error) : Status::success(); }
    const std::wstring& path() const override { return path_; }
    Result<uint64_t> size() const override {
        if (open_error) return Result<uint64_t>::failure(*open_error);
        return size_;
    }
    Status read_at(uint64_t offset, std::span<std::byte> buffer) const override {
        if (open_error) return Status::failure(*open_error);
        if (offset + buffer.size() > readable()) return Status::failure(make_message<MessageId::kInstallerCutShort>());
        fill(offset, buffer);
        if (flipped_byte && *flipped_byte >= offset && *flipped_byte < offset + buffer.size()) {
            buffer[*flipped_byte - offset] ^= std::byte{1};
        }
        return Status::success();
    }
    Result<uint64_t> game_offset() const override {
        if (open_error) return Result<uint64_t>::failure(*open_error);
        return game_offset_;
    }
    uint64_t game_size() const override { return game_size_; }
    uint32_t game_checksum() const override { return game_checksum_; }

    // What the placed game must be.
    FakeFile game() const { return {game_size_, game_checksum_}; }
    FakeFile whole_file() const { return {size_, checksum_of(0, size_)}; }

    std::optional<Message> open_error;     // the file could not be opened as the run started
    std::optional<uint64_t> cut_short_at;  // the file ends there (a download cut short)
    std::optional<uint64_t> flipped_byte;  // a byte that differs from what was built

private:
    uint64_t readable() const { return cut_short_at.value_or(size_); }

    std::wstring path_;
    uint64_t size_;
    uint64_t game_offset_;
    uint64_t game_size_;
    uint32_t game_checksum_ = 0;
};

class FakeMachine final : public Machine {
public:
    explicit FakeMachine(std::wstring installer_path = L"C:\\Users\\Player\\Downloads\\Gloamrift-Setup.exe",
                         uint64_t game_size = 3 * 1048576 + 12345)
        : installer_(std::move(installer_path), game_size + 400000, 300000, game_size) {
        folders.insert(L"C:\\");
        folders.insert(L"C:\\Users\\Player\\AppData\\Local\\Temp");
        running = installer_.path();
    }

    // Machine
    Clock& clock() override { return clock_; }
    SetupLog& log() override { return log_; }
    const InstallSource& installer() override { return installer_; }
    std::optional<std::wstring> running_program() override { return running; }
    std::wstring temp_folder() override { return L"C:\\Users\\Player\\AppData\\Local\\Temp\\"; }
    std::wstring saved_data_folder() override { return saved_data; }
    std::wstring default_install_folder() override { return L"C:\\Users\\Player\\AppData\\Local\\Programs\\Gloamrift"; }

    std::optional<std::wstring> full_path(const std::wstring& path) override {
        if (path.empty()) return std::nullopt;
        if (is_absolute_folder(std::wstring_view(path))) return path;
        return join_path(working_folder, path);
    }
    bool same_file_name(std::wstring_view a, std::wstring_view b) override {
        return equal_ignoring_ascii_case<wchar_t>(a, b);
    }
    std::wstring lower_case(const std::wstring& text) override { return ascii_lower(text); }

    Status create_install_folder(const std::wstring& folder) override {
        effect("create folder " + to_utf8(folder));
        if (folder_error)
            return Status::failure(make_message<MessageId::kCouldntCreate>(to_utf8(folder), *folder_error));
        for (std::wstring_view at = folder; !at.empty() && at != parent_folder(at); at = parent_folder(at)) {
            folders.insert(key(at));
        }
        return Status::success();
    }
    bool exists(const std::wstring& path) override { return files.contains(key(path)) || folders.contains(key(path)); }
    uint64_t file_size(const std::wstring& path) override {
        const auto file = files.find(key(path));
        return file == files.end() ? 0 : file->second.size;
    }
    std::optional<VolumeSpace> free_space(const std::wstring&) override { return space; }

    Result<std::unique_ptr<StagedFile>> stage_file(const std::wstring& path) override {
        effect("stage " + to_utf8(path));
        if (stage_error) return Result<std::unique_ptr<StagedFile>>::failure(*stage_error);
        files[key(path)] = {};
        return std::unique_ptr<StagedFile>(std::make_unique<Staged>(*this, path));
    }
    void delete_file(const std::wstring& path) override {
        if (files.erase(key(path))) effect("delete " + to_utf8(path));
    }
    Status delete_file_patiently(const std::wstring& path) override {
        if (held.contains(key(path))) {
            // Tried again for the moves' patience, then given up.
            clock_.sleep_for(std::chrono::seconds(5));
            return Status::failure(sharing_violation());
        }
        delete_file(path);
        return Status::success();
    }
    void remove_folder_tree(const std::wstring& folder) override {
        effect("remove tree " + to_utf8(folder));
        const std::wstring below = key(folder) + L'\\';
        std::erase_if(files, [&](const auto& file) { return file.first.starts_with(below); });
        std::erase_if(folders, [&](const std::wstring& f) { return f == key(folder) || f.starts_with(below); });
    }
    void remove_installation_folder(const std::wstring& folder) override {
        effect("remove installation folder " + to_utf8(folder));
        files.erase(key(join_path(folder, L"Uninstall Gloamrift.exe")));
        const std::wstring below = key(folder) + L'\\';
        const bool empty =
            std::none_of(files.begin(), files.end(), [&](const auto& file) { return file.first.starts_with(below); });
        if (empty) folders.erase(key(folder));
    }

    Status write_record(std::span<const RecordValue> values) override {
        effect("write record");
        if (record_error) return Status::failure(*record_error);
        record.emplace();
        for (const RecordValue& value : values) (*record)[value.name] = value.data;
        return Status::success();
    }
    std::optional<std::string> read_record_text(std::wstring_view name) override {
        if (!record) return std::nullopt;
        const auto value = record->find(std::wstring(name));
        if (value == record->end()) return std::nullopt;
        const auto* text = std::get_if<std::string>(&value->second);
        return text ? std::optional<std::string>(*text) : std::nullopt;
    }
    void delete_record() override {
        effect("delete record");
        record.reset();
    }

    std::string run_powershell(std::string_view script) override {
        scripts.emplace_back(script);
        for (const auto& [name, folder] : known_folders) {
            if (script == known_folder_script(name)) return to_utf8(folder);
        }
        effect("powershell");
        return {};
    }
    void launch_game(const std::wstring& folder) override { effect("launch " + to_utf8(folder)); }

    // Scenery and what the run did.
    void put_file(const std::wstring& path, FakeFile file = {1, 0}) {
        folders.insert(key(std::wstring(parent_folder(std::wstring_view(path)))));
        files[key(path)] = file;
    }
    std::optional<FakeFile> file(const std::wstring& path) const {
        const auto found = files.find(key(path));
        return found == files.end() ? std::nullopt : std::optional<FakeFile>(found->second);
    }
    std::vector<std::wstring> files_in(const std::wstring& folder) const {
        std::vector<std::wstring> names;
        const std::wstring below = key(folder) + L'\\';
        for (const auto& [path, file] : files) {
            if (path.starts_with(below)) names.push_back(path.substr(below.size()));
        }
        return names;
    }
    // Forgets what was done so far (effects, scripts, log lines, the clock's timeline), keeping
    // the state it left: for a test that arranges its scenery by a run of its own.
    void forget_history() {
        effects.clear();
        scripts.clear();
        log_.clear();
        clock_ = FakeClock();
    }
    FakeInstaller& installer_file() { return installer_; }
    FakeClock& fake_clock() { return clock_; }
    std::vector<std::string> log_lines() const { return log_.lines(); }

    std::vector<std::string> effects;
    std::vector<std::string> scripts;
    std::map<std::wstring, FakeFile> files;  // by path, lower-cased
    std::set<std::wstring> folders;
    std::optional<std::map<std::wstring, std::variant<std::string, uint32_t>>> record;
    std::map<std::string, std::wstring> known_folders = {
        {"Programs", L"C:\\Users\\Player\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        {"Desktop", L"C:\\Users\\Player\\Desktop"},
    };
    std::wstring working_folder = L"C:\\Users\\Player\\Downloads";
    std::wstring saved_data = L"C:\\Users\\Player\\AppData\\Local\\com.kestrune.gloamrift";
    std::optional<std::wstring> running;
    std::optional<VolumeSpace> space;         // absent: the system cannot tell
    std::optional<Message> folder_error;      // the folder cannot be made
    std::optional<Message> stage_error;       // no staging file can be created
    std::optional<uint64_t> disk_full_after;  // bytes all staging files together may take
    std::set<std::wstring> refused_targets;   // placing over these is refused (held by a program)
    std::set<std::wstring> held;              // files that cannot be deleted (a game still running)
    std::optional<Message> record_error;      // the record's key cannot be created

private:
    class Staged final : public StagedFile {
    public:
        Staged(FakeMachine& machine, std::wstring path) : machine_(machine), path_(std::move(path)) {}
        ~Staged() override {
            // Deleted on close, as every staging file that was not placed is.
            if (!placed_ && machine_.files.erase(machine_.key(path_))) machine_.effect("drop " + to_utf8(path_));
        }
        Status write(std::span<const std::byte> bytes) override {
            FakeFile& file = machine_.files[machine_.key(path_)];
            if (machine_.disk_full_after) {
                if (*machine_.disk_full_after < bytes.size()) return Status::failure(disk_full());
                *machine_.disk_full_after -= bytes.size();
            }
            file.crc = crc32c::extend(file.crc, bytes);
            file.size += bytes.size();
            return Status::success();
        }
        Status place(const std::wstring& target) override {
            machine_.effect("place " + to_utf8(path_) + " as " + to_utf8(target));
            if (machine_.refused_targets.contains(machine_.key(target))) return Status::failure(sharing_violation());
            const auto staged = machine_.files.extract(machine_.key(path_));
            machine_.files[machine_.key(target)] = staged.mapped();
            placed_ = true;
            return Status::success();
        }

    private:
        FakeMachine& machine_;
        std::wstring path_;
        bool placed_ = false;
    };

    void effect(std::string text) { effects.push_back(std::move(text)); }

    // One spelling per file: ASCII letters lower-cased, separators made '\', none trailing.
    std::wstring key(std::wstring_view path) const {
        std::wstring text(without_trailing_separators(path));
        for (wchar_t& c : text) {
            if (c == L'/') c = L'\\';
        }
        return ascii_lower(text);
    }

    static std::wstring ascii_lower(std::wstring text) {
        for (wchar_t& c : text) {
            if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
        }
        return text;
    }

    FakeInstaller installer_;
    FakeClock clock_;
    RecordingLog log_;
};

}  // namespace gloamrift
