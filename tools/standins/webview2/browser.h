// One headless Chromium and the DevTools connection to it: what an environment stands on.
// Lives on the UI thread; only the start-up runs on a worker thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "chromium_process.h"
#include "devtools_client.h"
#include "ui_thread_queue.h"

namespace gloamrift::standin {

// What a page (one attached target) hears from the browser.
class PageListener {
public:
    virtual void on_page_event(const std::string& method, const Json& params) = 0;
    // A window the page opened (window.open, target=_blank) has become a target of its own.
    virtual void on_popup_created(const std::string& target_id) = 0;

protected:
    ~PageListener() = default;
};

struct PageTarget {
    std::string target_id;
    std::string session_id;
};

class Browser {
public:
    // On the UI thread. Starts Chromium and connects to it on a worker thread; on_ready runs
    // later on the UI thread with an error text, or with nothing once the browser is usable.
    // Empty when the UI-thread queue cannot be created.
    [[nodiscard]] static std::shared_ptr<Browser> launch(
        const std::wstring& profile_folder, std::vector<std::string> command,
        std::function<void(std::optional<std::string> error)> on_ready);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    [[nodiscard]] DevToolsClient& devtools() { return *devtools_; }
    [[nodiscard]] const std::shared_ptr<UiThreadQueue>& ui_thread() const { return ui_thread_; }

    // Opens a new blank page and attaches a session to it; the reply carries the target, or an
    // error text.
    void open_page(std::function<void(std::optional<PageTarget> page, const std::string& error)> on_opened);

    // Routes a page's session events (and its popups) to the listener until unlisten().
    void listen(const PageTarget& page, PageListener* listener);
    void unlisten(const PageTarget& page);

private:
    Browser() = default;
    void on_event(const std::string& session_id, const std::string& method, const Json& params);

    std::shared_ptr<UiThreadQueue> ui_thread_;
    std::thread starter_;
    std::unique_ptr<ChromiumProcess> chromium_;
    std::unique_ptr<DevToolsClient> devtools_;
    std::map<std::string, PageListener*> listeners_by_session_;
    std::map<std::string, PageListener*> listeners_by_target_;
};

}  // namespace gloamrift::standin
