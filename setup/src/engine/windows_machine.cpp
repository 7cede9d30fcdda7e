#include "engine/windows_machine.h"

#include <windows.h>

#include "core/paths/file_names.h"
#include "core/paths/full_path.h"
#include "core/paths/volume_path.h"
#include "core/payload/payload.h"
#include "core/process/process_runner.h"
#include "core/product/folders.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "core/win32/os_error.h"
#include "core/win32/registry_key.h"
#include "core/win32/unique_handle.h"
#include "engine/file_placement.h"
#include "engine/file_removal.h"
#include "engine/folder_access.h"
#include "engine/folder_creation.h"
#include "engine/folder_removal.h"
#include "engine/launch_game.h"
#include "engine/record_text.h"

namespace gloamrift {
namespace {

const std::wstring kRecordKey(product::kUninstallKey);

// A staging file on the disk, placed with the machine's patience.
class DiskStagedFile final : public StagedFile {
public:
    DiskStagedFile(StagingFile file, Clock& clock) : file_(std::move(file)), clock_(clock) {}

    Status write(std::span<const std::byte> bytes) override { return file_.write(bytes); }

    Status place(const std::wstring& target) override {
        if (const DWORD error = file_.place(target, clock_)) return Status::failure(os_error(error));
        return Status::success();
    }

private:
    StagingFile file_;
    Clock& clock_;
};

// Both setters skip a value that cannot be written: the game is in place by now, and the rest still serves.
void set_text(HKEY key, const wchar_t* name, const std::string& text) {
    const std::wstring wide = to_wide(text);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));  // with the terminator
}

void set_number(HKEY key, const wchar_t* name, DWORD number) {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

}  // namespace

WindowsMachine::WindowsMachine(const InstallerFile& installer, Clock& clock, SetupLog& log)
    : source_(installer), clock_(clock), log_(log) {}

Result<uint64_t> WindowsMachine::Source::game_offset() const { return payload_offset(file_); }
uint64_t WindowsMachine::Source::game_size() const { return payload_size(); }
uint32_t WindowsMachine::Source::game_checksum() const { return payload_checksum(); }

std::optional<std::wstring> WindowsMachine::running_program() { return running_executable_path(); }
std::wstring WindowsMachine::temp_folder() { return temp_dir(); }
std::wstring WindowsMachine::saved_data_folder() { return saved_data_dir(); }
std::wstring WindowsMachine::default_install_folder() { return default_install_dir(); }

std::optional<std::wstring> WindowsMachine::full_path(const std::wstring& path) { return gloamrift::full_path(path); }

bool WindowsMachine::same_file_name(std::wstring_view a, std::wstring_view b) {
    return gloamrift::same_file_name(a, b);
}

// Full Unicode lower-casing, by the invariant locale's table.
std::wstring WindowsMachine::lower_case(const std::wstring& text) {
    if (text.empty()) return text;
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) return text;
    std::wstring lowered(length, L'\0');
    const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(),
                                      static_cast<int>(text.size()), lowered.data(), length, nullptr, nullptr, 0);
    if (written <= 0) return text;
    lowered.resize(written);
    return lowered;
}

Status WindowsMachine::create_install_folder(const std::wstring& folder) {
    const FolderProtection protection = FolderProtection::for_install_folder(folder, log_);
    if (Status status = create_folder_tree(folder, protection.descriptor()); !status.ok()) return status;
    protection.close_to_other_accounts(folder);
    return Status::success();
}

bool WindowsMachine::exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

uint64_t WindowsMachine::file_size(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

std::optional<VolumeSpace> WindowsMachine::free_space(const std::wstring& folder) {
    std::optional<std::wstring> volume = volume_mount_point(folder);
    if (!volume) return std::nullopt;
    ULARGE_INTEGER free_to_caller{};
    if (!GetDiskFreeSpaceExW(volume->c_str(), &free_to_caller, nullptr, nullptr)) return std::nullopt;
    return VolumeSpace{.volume = std::move(*volume), .free_bytes = free_to_caller.QuadPart};
}

Result<std::unique_ptr<StagedFile>> WindowsMachine::stage_file(const std::wstring& path) {
    Result<StagingFile> created = StagingFile::create(path);
    if (!created.ok()) return Result<std::unique_ptr<StagedFile>>::failure(created.error());
    return std::unique_ptr<StagedFile>(std::make_unique<DiskStagedFile>(std::move(created).take(), clock_));
}

void WindowsMachine::delete_file(const std::wstring& path) { gloamrift::delete_file(path); }

Status WindowsMachine::delete_file_patiently(const std::wstring& path) {
    if (const uint32_t error = gloamrift::delete_file_patiently(path, clock_)) return Status::failure(os_error(error));
    return Status::success();
}

void WindowsMachine::remove_folder_tree(const std::wstring& folder) { gloamrift::remove_folder_tree(folder); }

void WindowsMachine::remove_installation_folder(const std::wstring& folder) {
    gloamrift::remove_installation_folder(folder, clock_);
}

Status WindowsMachine::write_record(std::span<const RecordValue> values) {
    unique_hkey key;
    const LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRecordKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_ALL_ACCESS, nullptr, key.put(), nullptr);
    if (status != ERROR_SUCCESS) return Status::failure(os_error(status));
    for (const RecordValue& value : values) {
        if (const auto* text = std::get_if<std::string>(&value.data)) {
            set_text(key.get(), value.name.c_str(), *text);
        } else {
            set_number(key.get(), value.name.c_str(), std::get<uint32_t>(value.data));
        }
    }
    return Status::success();
}

std::optional<std::string> WindowsMachine::read_record_text(std::wstring_view name) {
    const RegistryKey key = RegistryKey::open(HKEY_CURRENT_USER, kRecordKey);
    const std::optional<RegistryText> text = key.read_text(std::wstring(name).c_str());
    if (!text) return std::nullopt;
    return registry_text(std::u16string_view(reinterpret_cast<const char16_t*>(text->data.data()), text->data.size()),
                         text->type == REG_MULTI_SZ);
}

// Unchecked: an uninstall removes what it can rather than stopping half-way.
void WindowsMachine::delete_record() { RegDeleteTreeW(HKEY_CURRENT_USER, kRecordKey.c_str()); }

std::string WindowsMachine::run_powershell(std::string_view script) { return gloamrift::run_powershell(script, log_); }

void WindowsMachine::launch_game(const std::wstring& folder) { gloamrift::launch_game(folder); }

}  // namespace gloamrift
