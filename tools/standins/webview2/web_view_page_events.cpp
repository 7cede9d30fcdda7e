// What the page's DevTools session reports, turned into the web view's events for the host.
#include "web_view.h"

#include "core/text/wide_text.h"
#include "event_args.h"
#include "json_text.h"
#include "page_bridge.h"
#include "standin_log.h"
#include "web_resource.h"

namespace gloamrift::standin {
namespace {
// The text of a console call's arguments, the way the console would print them.
std::string console_text(const Json& arguments) {
    std::string text;
    for (const Json& argument : arguments) {
        if (!text.empty()) text += ' ';
        if (argument.contains("value"))
            text += argument["value"].is_string() ? argument["value"].get<std::string>() : json_text(argument["value"]);
        else
            text += argument.value("description", argument.value("type", std::string()));
    }
    return text;
}
}  // namespace

void WebView::on_page_event(const std::string& method, const Json& params) {
    // A host handler may drop the last reference to this web view.
    const com_ptr<WebView> self{this};
    if (method == "Page.frameStartedNavigating")
        on_started_navigating(params);
    else if (method == "Page.frameNavigated")
        on_frame_navigated(params.value("frame", Json::object()));
    else if (method == "Page.navigatedWithinDocument" && params.value("frameId", std::string()) == page_.target_id)
        source_ = to_wide(params.value("url", std::string()));
    else if (method == "Page.loadEventFired")
        on_load_event();
    else if (method == "Runtime.bindingCalled")
        on_binding_called(params);
    else if (method == "Fetch.requestPaused")
        on_request_paused(params);
    else if (method == "Page.windowOpen")
        on_window_open(params);
    else if (method == "Runtime.consoleAPICalled")
        log_record({{"event", "console"},
                    {"level", params.value("type", std::string())},
                    {"text", console_text(params.value("args", Json::array()))}});
    else if (method == "Runtime.exceptionThrown") {
        const Json details = params.value("exceptionDetails", Json::object());
        log_record(
            {{"event", "console"},
             {"level", "exception"},
             {"text",
              details.value("exception", Json::object()).value("description", details.value("text", std::string()))}});
    }
}

void WebView::on_started_navigating(const Json& params) {
    // The main frame's id is the page target's id.
    if (params.value("frameId", std::string()) != page_.target_id) return;
    const std::string type = params.value("navigationType", std::string());
    if (type == "sameDocument" || type == "historySameDocument") return;
    if (host_navigation_starting_) {
        host_navigation_starting_ = false;  // already announced by Navigate
        return;
    }
    // DevTools does not say whether a user gesture started it; reported as not.
    const UINT64 id = next_navigation_id_++;
    const auto args = com_ptr<NavigationStartingArgs>::attach(
        new NavigationStartingArgs(to_wide(params.value("url", std::string())), /*user_initiated=*/false, id));
    pending_navigation_ = id;
    navigation_starting_.raise(static_cast<ICoreWebView2*>(this), args.get());
    if (args->cancelled()) {
        call("Page.stopLoading", Json::object());
        complete_navigation(false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
    }
}

void WebView::on_frame_navigated(const Json& frame) {
    if (frame.contains("parentId")) return;
    source_ = to_wide(frame.value("url", std::string()) + frame.value("urlFragment", std::string()));
    main_frame_unreachable_ = frame.contains("unreachableUrl");
}

void WebView::on_load_event() {
    if (pending_navigation_) complete_navigation(!main_frame_unreachable_, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN);
}

void WebView::complete_navigation(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status) {
    if (!pending_navigation_) return;
    const UINT64 id = *pending_navigation_;
    pending_navigation_.reset();
    const auto args = com_ptr<NavigationCompletedArgs>::attach(new NavigationCompletedArgs(success, status, id));
    navigation_completed_.raise(static_cast<ICoreWebView2*>(this), args.get());
}

void WebView::on_binding_called(const Json& params) {
    if (params.value("name", std::string()) != kPageBindingName || !settings_->web_messages_enabled()) return;
    const Json payload = Json::parse(params.value("payload", std::string()), nullptr, false);
    if (!payload.is_object()) return;
    const std::string json = payload.value("json", std::string("null"));
    // Recorded before the host hears of it: a message that ends the host (quit, launch) is on
    // record even though the browser goes with the host a moment later.
    log_record({{"event", "web_message"}, {"json", json}});
    const Json message = Json::parse(json, nullptr, false);
    std::optional<std::wstring> text;
    if (message.is_string()) text = to_wide(message.get<std::string>());
    const auto args = com_ptr<WebMessageReceivedArgs>::attach(
        new WebMessageReceivedArgs(to_wide(payload.value("source", std::string())), to_wide(json), std::move(text)));
    web_message_received_.raise(static_cast<ICoreWebView2*>(this), args.get());
}

void WebView::on_request_paused(const Json& params) {
    const std::string request_id = params.value("requestId", std::string());
    const auto request =
        com_ptr<WebResourceRequest>::attach(new WebResourceRequest(params.value("request", Json::object())));
    const auto args = com_ptr<WebResourceRequestedArgs>::attach(
        new WebResourceRequestedArgs(request, resource_context(params.value("resourceType", std::string()))));
    web_resource_requested_.raise(static_cast<ICoreWebView2*>(this), args.get());
    if (closed_) return;
    if (WebResourceResponse* response = args->response())
        call("Fetch.fulfillRequest", response->fulfill_params(request_id));
    else
        call("Fetch.continueRequest", request->continue_params(request_id));
}

void WebView::on_window_open(const Json& params) {
    const auto args = com_ptr<NewWindowRequestedArgs>::attach(
        new NewWindowRequestedArgs(to_wide(params.value("url", std::string())), params.value("userGesture", false)));
    new_window_requested_.raise(static_cast<ICoreWebView2*>(this), args.get());
    // The popup's own target may come before or after this request; they pair up in order.
    if (popup_targets_.empty()) {
        popup_decisions_.push_back(args->handled());
        return;
    }
    const std::string target_id = popup_targets_.front();
    popup_targets_.pop_front();
    settle_popup(target_id, args->handled());
}

void WebView::on_popup_created(const std::string& target_id) {
    if (popup_decisions_.empty()) {
        popup_targets_.push_back(target_id);
        return;
    }
    const bool close_popup = popup_decisions_.front();
    popup_decisions_.pop_front();
    settle_popup(target_id, close_popup);
}

void WebView::settle_popup(const std::string& target_id, bool close_popup) {
    // A handled request opens no window; an unhandled one keeps Chromium's (unseen) popup.
    if (close_popup) browser_->devtools().call("Target.closeTarget", {{"targetId", target_id}});
}

}  // namespace gloamrift::standin
