// The machine of machine.h as Windows is: the files and folders of the file system, the current
// user's registry hive, hidden PowerShell, the installer's own file as the run opened it.
#pragma once

#include "core/payload/installer_file.h"
#include "engine/machine.h"

namespace gloamrift {

class WindowsMachine final : public Machine {
public:
    // All three outlive the machine.
    WindowsMachine(const InstallerFile& installer, Clock& clock, SetupLog& log);

    Clock& clock() override { return clock_; }
    SetupLog& log() override { return log_; }
    const InstallSource& installer() override { return source_; }

    std::optional<std::wstring> running_program() override;
    std::wstring temp_folder() override;
    std::wstring saved_data_folder() override;
    std::wstring default_install_folder() override;

    std::optional<std::wstring> full_path(const std::wstring& path) override;
    bool same_file_name(std::wstring_view a, std::wstring_view b) override;
    std::wstring lower_case(const std::wstring& text) override;

    Status create_install_folder(const std::wstring& folder) override;
    bool exists(const std::wstring& path) override;
    uint64_t file_size(const std::wstring& path) override;
    std::optional<VolumeSpace> free_space(const std::wstring& folder) override;
    Result<std::unique_ptr<StagedFile>> stage_file(const std::wstring& path) override;
    void delete_file(const std::wstring& path) override;
    Status delete_file_patiently(const std::wstring& path) override;
    void remove_folder_tree(const std::wstring& folder) override;
    void remove_installation_folder(const std::wstring& folder) override;

    Status write_record(std::span<const RecordValue> values) override;
    std::optional<std::string> read_record_text(std::wstring_view name) override;
    void delete_record() override;

    std::string run_powershell(std::string_view script) override;
    void launch_game(const std::wstring& folder) override;

private:
    // The installer's file and the game that the build embedded in it.
    class Source final : public InstallSource {
    public:
        explicit Source(const InstallerFile& file) : file_(file) {}
        Status status() const override { return file_.status(); }
        const std::wstring& path() const override { return file_.path(); }
        Result<uint64_t> size() const override { return file_.size(); }
        Status read_at(uint64_t offset, std::span<std::byte> buffer) const override {
            return file_.read_at(offset, buffer);
        }
        Result<uint64_t> game_offset() const override;
        uint64_t game_size() const override;
        uint32_t game_checksum() const override;

    private:
        const InstallerFile& file_;
    };

    Source source_;
    Clock& clock_;
    SetupLog& log_;
};

}  // namespace gloamrift
