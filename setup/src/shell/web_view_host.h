// The web view inside the setup window: it shows the embedded pages under the page origin,
// refuses every other address and new windows, gives the pages window.setupHost, and
// carries calls, replies and events between the pages and the program.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/com_ptr.h"
#include "core/status.h"
#include "shell/page_message.h"
#include "shell/webview2/api.h"
#include "shell/setup_window.h"
#include "shell/window_rules.h"

namespace gloamrift {

class WebViewHost {
public:
    using CallHandler = std::function<void(PageCall)>;

    explicit WebViewHost(SetupWindow& window) : window_(window) {}
    WebViewHost(const WebViewHost&) = delete;
    WebViewHost& operator=(const WebViewHost&) = delete;
    ~WebViewHost();

    // Creates the web view in the window and loads index.html, pumping window messages until
    // the web view exists. Fails with the system's text for the runtime's error.
    Status create(const WebViewOptions& options, CallHandler on_call);

    // Replies to a page call (UI thread). Object keys keep their order.
    void resolve(long long id, const nlohmann::ordered_json& value);
    void reject(long long id, const std::string& message);

    // Sends an event to the page (UI thread); failures are ignored.
    void emit(const std::string& event, const std::string& payload_json);

private:
    void configure(ICoreWebView2Controller* controller);
    void serve_page_file(ICoreWebView2WebResourceRequestedEventArgs* args);
    void receive(ICoreWebView2WebMessageReceivedEventArgs* args);
    void post_json(const nlohmann::ordered_json& message);

    SetupWindow& window_;
    com_ptr<ICoreWebView2Environment> environment_;
    com_ptr<ICoreWebView2Controller> controller_;
    com_ptr<ICoreWebView2> web_view_;
    CallHandler on_call_;
};

}  // namespace gloamrift
