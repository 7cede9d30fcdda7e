// The web view inside the setup window: it shows the embedded pages under the page origin,
// refuses every other address and new windows, gives the pages window.setupHost, and
// carries calls, replies and events between the pages and the program.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/win32/com_ptr.h"
#include "core/product/status.h"
#include "shell/page_message.h"
#include "shell/webview2/api.h"
#include "shell/setup_window.h"
#include "shell/window_rules.h"

namespace gloamrift {

// A page load as the host reports it: one that has just started, or one that has finished.
enum class PageLoad { kStarted, kFinished };

class WebViewHost {
public:
    using CallHandler = std::function<void(PageCall)>;
    using PageLoadHandler = std::function<void(PageLoad)>;

    explicit WebViewHost(SetupWindow& window) : window_(window) {}
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;
    ~WebViewHost();

    // Creates the web view in the window and loads index.html, pumping window messages until
    // the web view exists. Fails with the system's text for the runtime's error. A window closed
    // meanwhile is no failure: the run loop then ends at once, as for any close.
    Status create(const WebViewOptions& options, CallHandler on_call);

    // Replies to a page call (UI thread). Object keys keep their order.
    void resolve(long long id, const nlohmann::ordered_json& value);
    void reject(long long id, const Message& message);

    // Sends an event to the page (UI thread); failures are ignored.
    void emit(const std::string& event, const std::string& payload_json);

    // Called on the UI thread whenever a page load starts and when it finishes. Set before create().
    void on_page_load(PageLoadHandler handler) { on_page_load_ = std::move(handler); }

    // Runs a script in the page without waiting for it (UI thread); failures are ignored.
    void execute_script(const std::wstring& script);

    // The runtime's own web view (UI thread); null until create() has succeeded.
    ICoreWebView2* native_web_view() const { return web_view_.get(); }

private:
    void configure(ICoreWebView2Controller* controller, bool browser_tools);
    void follow_window();
    void apply_settings(bool browser_tools);
    void register_handlers();
    void serve_page_file(ICoreWebView2WebResourceRequestedEventArgs* args);
    void receive(ICoreWebView2WebMessageReceivedEventArgs* args);
    void post_json(const nlohmann::ordered_json& message);

    SetupWindow& window_;
    com_ptr<ICoreWebView2Environment> environment_;
    com_ptr<ICoreWebView2Controller> controller_;
    com_ptr<ICoreWebView2> web_view_;
    CallHandler on_call_;
    PageLoadHandler on_page_load_;
};

}  // namespace gloamrift
