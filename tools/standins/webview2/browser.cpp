#include "browser.h"

namespace gloamrift::standin {

std::shared_ptr<Browser> Browser::launch(const std::wstring& profile_folder, std::vector<std::string> command,
                                         std::function<void(std::optional<std::string> error)> on_ready) {
    std::shared_ptr<UiThreadQueue> ui_thread = UiThreadQueue::create();
    if (!ui_thread) return nullptr;
    std::shared_ptr<Browser> browser{new Browser()};
    browser->ui_thread_ = ui_thread;

    // The worker only fills in chromium_ and devtools_; the UI thread reads them once on_ready
    // has been posted, or after joining the worker.
    Browser* self = browser.get();
    browser->starter_ =
        std::thread([self, profile_folder, command = std::move(command), on_ready = std::move(on_ready)]() mutable {
            std::string error;
            self->chromium_ = ChromiumProcess::start(profile_folder, command, &error);
            if (self->chromium_) {
                self->devtools_ = DevToolsClient::connect(
                    self->chromium_->endpoint(), self->ui_thread_,
                    [self](const std::string& session_id, const std::string& method, const Json& params) {
                        self->on_event(session_id, method, params);
                    },
                    &error);
            }
            // on_ready may own COM objects: it moves to the UI thread, and is released there.
            self->ui_thread_->post([self, on_ready = std::move(on_ready), error] {
                if (!self->devtools_) {
                    on_ready(error);
                    return;
                }
                // Popups are announced as targets; their opener tells whose they are.
                self->devtools_->call("Target.setDiscoverTargets", {{"discover", true}}, {},
                                      [on_ready](const DevToolsReply& reply) { on_ready(reply.error); });
            });
        });
    return browser;
}

Browser::~Browser() {
    ui_thread_->close();
    starter_.join();
    if (devtools_) devtools_->call("Browser.close", Json::object());
    // The supervisor ends Chromium for good once chromium_ closes its link.
}

void Browser::open_page(std::function<void(std::optional<PageTarget> page, const std::string& error)> on_opened) {
    devtools_->call(
        "Target.createTarget", {{"url", "about:blank"}}, {}, [this, on_opened](const DevToolsReply& created) {
            if (created.error) {
                on_opened(std::nullopt, *created.error);
                return;
            }
            const std::string target_id = created.result.value("targetId", std::string());
            devtools_->call(
                "Target.attachToTarget", {{"targetId", target_id}, {"flatten", true}}, {},
                [target_id, on_opened](const DevToolsReply& attached) {
                    if (attached.error)
                        on_opened(std::nullopt, *attached.error);
                    else
                        on_opened(PageTarget{target_id, attached.result.value("sessionId", std::string())}, {});
                });
        });
}

void Browser::listen(const PageTarget& page, PageListener* listener) {
    listeners_by_session_[page.session_id] = listener;
    listeners_by_target_[page.target_id] = listener;
}

void Browser::unlisten(const PageTarget& page) {
    listeners_by_session_.erase(page.session_id);
    listeners_by_target_.erase(page.target_id);
}

void Browser::on_event(const std::string& session_id, const std::string& method, const Json& params) {
    if (!session_id.empty()) {
        if (const auto found = listeners_by_session_.find(session_id); found != listeners_by_session_.end())
            found->second->on_page_event(method, params);
        return;
    }
    if (method == "Target.targetCreated") {
        const Json& info = params.value("targetInfo", Json::object());
        const std::string opener = info.value("openerId", std::string());
        if (info.value("type", std::string()) != "page" || opener.empty()) return;
        if (const auto found = listeners_by_target_.find(opener); found != listeners_by_target_.end())
            found->second->on_popup_created(info.value("targetId", std::string()));
    }
}

}  // namespace gloamrift::standin
