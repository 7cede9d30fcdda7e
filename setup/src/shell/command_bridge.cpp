#include "shell/command_bridge.h"

#include <shobjidl.h>

#include <chrono>
#include <thread>

#include "core/com_ptr.h"
#include "core/folders.h"
#include "core/payload.h"
#include "core/product_info.h"
#include "core/wide_text.h"
#include "engine/folder_removal.h"
#include "engine/install_game.h"
#include "engine/install_record.h"
#include "engine/uninstall.h"
#include "shell/command_arguments.h"
#include "shell/folder_picker_rule.h"
#include "shell/setup_state.h"

namespace gloamrift {
namespace {

struct Outcome {
    bool ok = true;
    std::string message;
};

// The system folder picker; absent when cancelled or when the dialog cannot be shown.
std::optional<std::wstring> show_folder_picker(const std::wstring& start_folder) {
    com_ptr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(dialog.put()))) ||
        !dialog) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(L"Choose where to install Gloamrift");
    if (!start_folder.empty()) {
        com_ptr<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(start_folder.c_str(), nullptr, IID_IShellItem,
                                                  reinterpret_cast<void**>(folder.put()))) &&
            folder) {
            dialog->SetFolder(folder.get());
        }
    }
    if (FAILED(dialog->Show(nullptr))) return std::nullopt;  // cancelled, or could not be shown
    com_ptr<IShellItem> chosen;
    if (FAILED(dialog->GetResult(chosen.put())) || !chosen) return std::nullopt;
    LPWSTR path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
    std::wstring folder = path;
    CoTaskMemFree(path);
    return folder;
}

// Ends the process with exit code 0 if the orderly exit has not done so in time.
void start_exit_watchdog() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        TerminateProcess(GetCurrentProcess(), 0);
    }).detach();
}

}  // namespace

void CommandBridge::dispatch(PageCall call) {
    using Handler = void (CommandBridge::*)(const PageCall&);
    static constexpr std::pair<std::string_view, Handler> kCommands[] = {
        {"get_state", &CommandBridge::get_state}, {"install", &CommandBridge::install},
        {"uninstall", &CommandBridge::uninstall}, {"pick_dir", &CommandBridge::pick_dir},
        {"launch", &CommandBridge::launch},       {"quit", &CommandBridge::quit},
    };
    for (const auto& [name, handler] : kCommands) {
        if (call.command == name) return (this->*handler)(call);
    }
    host_.reject(call.id, "command " + call.command + " not found");
}

void CommandBridge::get_state(const PageCall& call) {
    const auto existing = find_existing_install();
    const std::span<const char> license = license_text();
    SetupState state;
    state.version = std::string(product::kVersion);
    state.mode = std::string(choose_run_mode(uninstall_mode_, existing.has_value()));
    state.default_dir = to_utf8(existing ? existing->folder : default_install_dir());
    if (existing) {
        state.existing_dir = to_utf8(existing->folder);
        state.existing_version = existing->version;
    }
    state.license = std::string(license.begin(), license.end());
    state.size_mb = product::kSizeMegabytes;
    state.data_dir = to_utf8(saved_data_dir());
    host_.resolve(call.id, nlohmann::ordered_json::parse(serialize_setup_state(state)));
}

void CommandBridge::install(const PageCall& call) {
    const auto dir = string_argument(call.args, call.command, "dir");
    const auto desktop = bool_argument(call.args, call.command, "desktop");
    const auto startmenu = bool_argument(call.args, call.command, "startmenu");
    for (const std::string* error : {dir.ok() ? nullptr : &dir.message(), desktop.ok() ? nullptr : &desktop.message(),
                                     startmenu.ok() ? nullptr : &startmenu.message()}) {
        if (error) return host_.reject(call.id, *error);
    }
    const long long id = call.id;
    std::thread([this, id, folder = to_wide(dir.value()), desktop = desktop.value(), startmenu = startmenu.value()] {
        const Status status = install_game(folder, {.desktop = desktop, .startmenu = startmenu}, Pacing::kPaced,
                                           monotonic_clock(), progress_sink());
        window_.post([this, id, ok = status.ok(), message = status.message()] {
            ok ? host_.resolve(id, nullptr) : host_.reject(id, message);
        });
    }).detach();
}

void CommandBridge::uninstall(const PageCall& call) {
    const auto remove_data = bool_argument(call.args, call.command, "removeData");
    if (!remove_data.ok()) return host_.reject(call.id, remove_data.message());
    const long long id = call.id;
    std::thread([this, id, remove_data = remove_data.value()] {
        const Result<std::wstring> folder =
            run_uninstall(remove_data, Pacing::kPaced, monotonic_clock(), progress_sink());
        if (folder.ok()) store_pending_removal(folder.value());
        window_.post([this, id, ok = folder.ok(), message = folder.ok() ? std::string() : folder.message()] {
            ok ? host_.resolve(id, nullptr) : host_.reject(id, message);
        });
    }).detach();
}

ProgressSink CommandBridge::progress_sink() {
    // Called on the worker; the event goes out from the UI thread, in report order.
    return [this](double percentage, std::string_view label) {
        window_.post([this, payload = serialize_progress(percentage, label)] { host_.emit("progress", payload); });
    };
}

void CommandBridge::pick_dir(const PageCall& call) {
    const auto current = string_argument(call.args, call.command, "current");
    if (!current.ok()) return host_.reject(call.id, current.message());
    const auto chosen = show_folder_picker(picker_start_folder<wchar_t>(to_wide(current.value())));
    host_.resolve(call.id, chosen ? nlohmann::ordered_json(to_utf8(picked_install_folder<wchar_t>(*chosen)))
                                  : nlohmann::ordered_json(nullptr));
}

void CommandBridge::launch(const PageCall& call) {
    const auto dir = string_argument(call.args, call.command, "dir");
    if (!dir.ok()) return host_.reject(call.id, dir.message());
    launch_game(to_wide(dir.value()));
    exit_installer(call);
}

void CommandBridge::quit(const PageCall& call) {
    if (const auto folder = pending_removal()) schedule_folder_removal(*folder);
    exit_installer(call);
}

void CommandBridge::exit_installer(const PageCall& call) {
    start_exit_watchdog();
    if (!window_.close(0)) TerminateProcess(GetCurrentProcess(), 0);
    host_.resolve(call.id, nullptr);
}

void CommandBridge::store_pending_removal(const std::wstring& folder) {
    const std::lock_guard lock(pending_removal_lock_);
    if (!pending_removal_) pending_removal_ = folder;
}

std::optional<std::wstring> CommandBridge::pending_removal() const {
    const std::lock_guard lock(pending_removal_lock_);
    return pending_removal_;
}

}  // namespace gloamrift
