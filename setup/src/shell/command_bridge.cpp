#include "shell/command_bridge.h"

#include <mutex>
#include <utility>
#include <vector>

#include "core/paths/file_names.h"
#include "core/arguments/exit_code.h"
#include "core/payload/payload.h"
#include "core/product/product_info.h"
#include "core/text/wide_text.h"
#include "engine/install_game.h"
#include "engine/install_record.h"
#include "engine/progress_sink.h"
#include "engine/uninstall.h"
#include "engine/windows_machine.h"
#include "shell/command_arguments.h"
#include "shell/folder_picker.h"
#include "shell/folder_picker_rule.h"
#include "shell/message_json.h"
#include "shell/native_texts.h"
#include "shell/page_request_rule.h"
#include "shell/process_exit.h"
#include "shell/setup_state.h"

namespace gloamrift {

// The half of the bridge that runs on worker threads: a pipeline, its progress events and the
// reply to the page. The bridge and each of its workers share it, so a
// worker still running when the window has closed holds only this and the window's channel,
// never the window, the host or the bridge. The host is called only by tasks that the channel
// runs on the UI thread while the window is open.
class CommandBridge::Pipelines : public std::enable_shared_from_this<Pipelines> {
public:
    Pipelines(std::shared_ptr<UiChannel> channel, WebViewHost& host, std::shared_ptr<const InstallerFile> installer,
              SetupLog& log)
        : channel_(std::move(channel)),
          host_(&host),
          installer_(std::move(installer)),
          machine_(*installer_, monotonic_clock(), log) {}

    // The computer as the pipelines and the page's questions see it; holds no state of its own,
    // so any thread may use it.
    Machine& machine() { return machine_; }

    // UI thread. One pipeline at a time: from its start until its reply has gone to the page.
    // False when one is under way already.
    bool claim();
    void release() { under_way_ = false; }

    // Worker thread: each runs its pipeline to the end and replies to call `id`.
    void install(long long id, const std::wstring& folder, bool desktop, bool startmenu);
    void uninstall(long long id, bool remove_data);

    // Any thread. The folder of this run's last successful install, as the page named it.
    std::optional<std::wstring> installed_folder() const;

private:
    ProgressSink progress_sink();
    // Success when `failure` is absent.
    void reply(long long id, std::optional<Message> failure);

    const std::shared_ptr<UiChannel> channel_;
    WebViewHost* const host_;
    const std::shared_ptr<const InstallerFile> installer_;
    WindowsMachine machine_;
    mutable std::mutex installed_folder_lock_;
    std::optional<std::wstring> installed_folder_;
    bool under_way_ = false;  // UI thread only
};

bool CommandBridge::Pipelines::claim() {
    if (under_way_) return false;
    under_way_ = true;
    return true;
}

void CommandBridge::Pipelines::install(long long id, const std::wstring& folder, bool desktop, bool startmenu) {
    const Status status =
        install_game(machine_, folder, {.desktop = desktop, .startmenu = startmenu}, Pacing::kPaced, progress_sink());
    if (status.ok()) {
        const std::lock_guard lock(installed_folder_lock_);
        installed_folder_ = install_folder(machine_, folder);
    }
    reply(id, status.ok() ? std::nullopt : std::optional<Message>(status.error()));
}

void CommandBridge::Pipelines::uninstall(long long id, bool remove_data) {
    const Result<std::wstring> folder = run_uninstall(machine_, remove_data, Pacing::kPaced, progress_sink());
    reply(id, folder.ok() ? std::nullopt : std::optional<Message>(folder.error()));
}

ProgressSink CommandBridge::Pipelines::progress_sink() {
    // Called on the worker; the event goes out from the UI thread, in report order.
    return [channel = channel_, host = host_](double percentage, std::string_view label) {
        channel->post([host, payload = serialize_progress(percentage, label)] { host->emit("progress", payload); });
    };
}

void CommandBridge::Pipelines::reply(long long id, std::optional<Message> failure) {
    // The page shows the failure in its language; the log keeps it in English, as a silent run
    // writes it.
    if (failure) machine_.log().append(failure->text());
    channel_->post([self = shared_from_this(), id, failure = std::move(failure)] {
        self->release();
        failure ? self->host_->reject(id, *failure) : self->host_->resolve(id, nullptr);
    });
}

std::optional<std::wstring> CommandBridge::Pipelines::installed_folder() const {
    const std::lock_guard lock(installed_folder_lock_);
    return installed_folder_;
}

CommandBridge::CommandBridge(SetupWindow& window, WebViewHost& host, const CommandLine& command_line,
                             std::string language, std::shared_ptr<const InstallerFile> installer, SetupLog& log)
    : window_(window),
      host_(host),
      uninstall_mode_(command_line.uninstall),
      language_(std::move(language)),
      pipelines_(std::make_shared<Pipelines>(window.ui_channel(), host, std::move(installer), log)) {}

// Out of line: Pipelines is complete only here.
CommandBridge::~CommandBridge() = default;

void CommandBridge::dispatch(PageCall call) {
    using Handler = void (CommandBridge::*)(const PageCall&);
    static constexpr std::pair<std::string_view, Handler> kCommands[] = {
        {"get_state", &CommandBridge::get_state}, {"check_dir", &CommandBridge::check_dir},
        {"install", &CommandBridge::install},     {"uninstall", &CommandBridge::uninstall},
        {"pick_dir", &CommandBridge::pick_dir},   {"launch", &CommandBridge::launch},
        {"quit", &CommandBridge::quit},
    };
    if (const auto refusal = mode_refusal(call.command, uninstall_mode_)) return refuse(call, *refusal);
    for (const auto& [name, handler] : kCommands) {
        if (call.command == name) return (this->*handler)(call);
    }
    host_.reject(call.id, make_message<MessageId::kCommandNotFound>(call.command));
}

void CommandBridge::get_state(const PageCall& call) {
    Machine& machine = pipelines_->machine();
    const auto existing = find_existing_install(machine);
    const std::span<const char> license = license_text();
    SetupState state;
    state.version = std::string(product::kVersion);
    state.mode = std::string(choose_run_mode(uninstall_mode_, existing.has_value()));
    state.default_dir = to_utf8(existing ? existing->folder : machine.default_install_folder());
    if (existing) {
        state.existing_dir = to_utf8(existing->folder);
        state.existing_version = existing->version;
    }
    state.license = std::string(license.begin(), license.end());
    state.size_mb = product::kSizeMegabytes;
    state.data_dir = to_utf8(machine.saved_data_folder());
    state.lang = language_;
    host_.resolve(call.id, nlohmann::ordered_json::parse(serialize_setup_state(state)));
}

// Answers before the install starts, so that the destination page can say what is wrong
// with the folder while the user can still change it: null, or the message the install would
// fail with (a folder past Windows' path limit, a drive without room).
void CommandBridge::check_dir(const PageCall& call) {
    const auto dir = string_argument(call.args, call.command, "dir");
    if (!dir.ok()) return host_.reject(call.id, dir.error());
    const std::wstring folder = to_wide(dir.value());
    Status fits = check_install_folder(pipelines_->machine(), folder);
    if (fits.ok()) fits = check_install_space(pipelines_->machine(), folder);
    host_.resolve(call.id, fits.ok() ? nlohmann::ordered_json(nullptr) : message_json(fits.error()));
}

void CommandBridge::install(const PageCall& call) {
    const auto dir = string_argument(call.args, call.command, "dir");
    const auto desktop = bool_argument(call.args, call.command, "desktop");
    const auto startmenu = bool_argument(call.args, call.command, "startmenu");
    for (const Message* error : {dir.ok() ? nullptr : &dir.error(), desktop.ok() ? nullptr : &desktop.error(),
                                 startmenu.ok() ? nullptr : &startmenu.error()}) {
        if (error) return host_.reject(call.id, *error);
    }
    start_worker(call.id,
                 [pipelines = pipelines_, id = call.id, folder = to_wide(dir.value()), desktop = desktop.value(),
                  startmenu = startmenu.value()] { pipelines->install(id, folder, desktop, startmenu); });
}

void CommandBridge::uninstall(const PageCall& call) {
    const auto remove_data = bool_argument(call.args, call.command, "removeData");
    if (!remove_data.ok()) return host_.reject(call.id, remove_data.error());
    start_worker(call.id, [pipelines = pipelines_, id = call.id, remove_data = remove_data.value()] {
        pipelines->uninstall(id, remove_data);
    });
}

void CommandBridge::start_worker(long long id, WorkerThreads::Work work) {
    // A second pipeline would work on the same folder and record as the first.
    if (!pipelines_->claim()) return host_.reject(id, make_message<MessageId::kPipelineUnderWay>());
    if (const Status started = workers_.start(std::move(work)); !started.ok()) {
        pipelines_->release();
        host_.reject(id, started.error());
    }
}

void CommandBridge::pick_dir(const PageCall& call) {
    const auto current = string_argument(call.args, call.command, "current");
    if (!current.ok()) return host_.reject(call.id, current.error());
    // Owned by the window, so that the page takes no clicks (a second Browse, Close) meanwhile.
    const auto chosen = show_folder_picker(window_.handle(), std::wstring(native_texts(language_).folder_picker_title),
                                           picker_start_folder<wchar_t>(to_wide(current.value())));
    host_.resolve(call.id, chosen ? nlohmann::ordered_json(to_utf8(picked_install_folder<wchar_t>(*chosen)))
                                  : nlohmann::ordered_json(nullptr));
}

void CommandBridge::launch(const PageCall& call) {
    const auto dir = string_argument(call.args, call.command, "dir");
    if (!dir.ok()) return host_.reject(call.id, dir.error());
    // Resolved as the install resolved it: a folder typed relative to the working folder names
    // the place the game went, and "." or ".." cannot pass for another folder.
    const std::wstring folder = install_folder(pipelines_->machine(), to_wide(dir.value()));
    std::vector<std::wstring> launchable;
    if (auto installed = pipelines_->installed_folder()) launchable.push_back(std::move(*installed));
    if (auto recorded = find_existing_install(pipelines_->machine())) launchable.push_back(std::move(recorded->folder));
    if (!may_launch_from(folder, launchable, same_file_name)) return refuse(call, launch_refusal(dir.value()));
    pipelines_->machine().launch_game(folder);
    exit_installer(call);
}

void CommandBridge::refuse(const PageCall& call, const Message& message) {
    pipelines_->machine().log().append("page request refused: " + message.text());
    host_.reject(call.id, message);
}

void CommandBridge::quit(const PageCall& call) { exit_installer(call); }

void CommandBridge::exit_installer(const PageCall& call) {
    start_exit_watchdog();
    // A window that cannot be closed leaves no orderly exit to wait for.
    if (!window_.close(exit_code::kSuccess)) end_process_now(exit_code::kSuccess);
    host_.resolve(call.id, nullptr);
}

}  // namespace gloamrift
