// The web view's creation and the ICoreWebView2 methods the host calls: navigation, scripts
// and messages, capture, resource filters, and registration for the events it raises.
#include "web_view.h"

#include <algorithm>
#include <cmath>

#include "base64.h"
#include "core/win32/co_task_string.h"
#include "core/win32/out_param.h"
#include "core/text/wide_text.h"
#include "event_args.h"
#include "json_text.h"
#include "page_bridge.h"
#include "standin_log.h"
#include "web_resource.h"

namespace gloamrift::standin {
namespace {
// ExecuteScript's result: the value as JSON, or null when there is none to give (undefined,
// not serialisable, or the script threw).
std::string script_result(const Json& evaluated) {
    // This test has to come first: a script that throws still gets a result, which holds the
    // thrown thing. For "throw 5" that result has the value 5, which would otherwise pass for the
    // script's own answer.
    if (evaluated.contains("exceptionDetails")) return "null";
    // value() returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the function. A reply with no result becomes an empty object and so ends as null below.
    const Json& remote = evaluated.value("result", Json::object());
    // The value goes back as JSON text, so a string keeps its quotes: a script that yields hi
    // gives "hi" with the quotes, and one that yields 1 + 1 gives 2. An undefined result has no
    // value member.
    return remote.contains("value") ? json_text(remote["value"]) : "null";
}

COREWEBVIEW2_WEB_ERROR_STATUS web_error_status(const std::string& net_error) {
    static const std::pair<const char*, COREWEBVIEW2_WEB_ERROR_STATUS> kNetErrors[] = {
        {"net::ERR_NAME_NOT_RESOLVED", COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED},
        {"net::ERR_CONNECTION_REFUSED", COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT},
        {"net::ERR_CONNECTION_RESET", COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET},
        {"net::ERR_CONNECTION_ABORTED", COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED},
        {"net::ERR_TIMED_OUT", COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT},
        {"net::ERR_ABORTED", COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED},
        {"net::ERR_INTERNET_DISCONNECTED", COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED},
    };
    // Names are compared whole and with regard to case. "net::ERR_TIMED_OUT" gives the timeout
    // status, while a net error that is not in the table falls through to UNKNOWN.
    for (const auto& [name, status] : kNetErrors) {
        if (net_error == name) return status;
    }
    return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
}
}  // namespace

void WebView::create(std::shared_ptr<Browser> browser, const RECT& bounds, double scale,
                     std::function<void(HRESULT, com_ptr<WebView>)> on_created) {
    // The capture below moves the pointer out of browser, so the reference is taken while it is
    // still set. The callback then holds the browser until the page has been opened, and the new
    // view takes its own share from there.
    Browser& opener = *browser;
    opener.open_page([browser = std::move(browser), bounds, scale, on_created = std::move(on_created)](
                         std::optional<PageTarget> page, const std::string& error) {
        // Without a page there is no view to hand over: the caller gets E_FAIL and a null pointer,
        // and the reason goes only to the log.
        if (!page) {
            log_record({{"event", "page"}, {"error", error}});
            on_created(E_FAIL, {});
            return;
        }
        const auto web_view = com_ptr<WebView>::attach(new WebView(browser, *page));
        // Commands of one session run in order, so the last reply means the page is ready. The
        // bridge script goes first: the host's own scripts can rely on window.chrome.webview.
        web_view->call("Page.enable", Json::object());
        web_view->call("Runtime.enable", Json::object());
        // Gives the page a function of this name to call; Chromium reports each such call to the
        // client as a Runtime.bindingCalled event.
        web_view->call("Runtime.addBinding", {{"name", kPageBindingName}});
        // Going through register_script also counts the bridge as a script in flight, so a
        // navigation asked for early waits until it is in place.
        web_view->register_script(page_bridge_script(), {});
        web_view->set_bounds(bounds, scale);
        // The lambda holds its own reference to the view, since nobody else owns it until
        // on_created has received it. An error in this last reply yields E_FAIL and no view.
        web_view->call("Page.bringToFront", Json::object(), [web_view, on_created](const DevToolsReply& reply) {
            if (reply.error)
                on_created(E_FAIL, {});
            else
                on_created(S_OK, web_view);
        });
    });
}

// listen() is given a bare pointer to this object, so every way out has to pass through close(),
// which calls unlisten(). The body uses page_ because the page parameter has already been moved
// from.
WebView::WebView(std::shared_ptr<Browser> browser, PageTarget page)
    : browser_(std::move(browser)), page_(std::move(page)), settings_(com_ptr<Settings>::attach(new Settings())) {
    browser_->listen(page_, this);
}

// Dropping the last reference closes the page too, even when the owner has not called close()
// itself.
WebView::~WebView() { close(); }

// May be called more than once: the first call sets closed_, and later ones, the destructor's
// included, return at once. Code that runs later from the message loop or from a reply tests the
// same flag.
void WebView::close() {
    if (closed_) return;
    closed_ = true;
    browser_->unlisten(page_);
    // Addressed by target id and sent without the page's session, so it does not go through
    // call(), which adds the session id.
    browser_->devtools().call("Target.closeTarget", {{"targetId", page_.target_id}});
}

// The gate for host calls that send commands to the page. The thread is tested first, so that a
// call from another thread is turned away before closed_ is read. A closed view gives 0x8007139F,
// the HRESULT form of ERROR_INVALID_STATE (5023).
HRESULT WebView::usable() const {
    if (GetCurrentThreadId() != ui_thread_id_) return RPC_E_WRONG_THREAD;
    return closed_ ? HRESULT_FROM_WIN32(ERROR_INVALID_STATE) : S_OK;
}

void WebView::call(const std::string& method, Json params, std::function<void(const DevToolsReply&)> on_reply) {
    ReplyHandler handler;
    if (on_reply) {
        // self is not used in the body; it is captured to keep the view alive until the reply has
        // been handled. Callers such as start_host_navigation and register_script rely on this
        // when they capture a bare this. A call without on_reply takes no such reference and
        // leaves the handler empty.
        handler = [self = com_ptr<WebView>(this), on_reply = std::move(on_reply)](const DevToolsReply& reply) {
            on_reply(reply);
        };
    }
    browser_->devtools().call(method, std::move(params), page_.session_id, std::move(handler));
}

// The bounds are in physical pixels and scale must be above zero, because it divides. Bounds of
// 1500 by 900 at scale 1.5 give a page of 1000 by 600 CSS pixels, and a capture of 1500 by 900
// again. Fractions are rounded: 1001 / 1.5 gives 667.
void WebView::set_bounds(const RECT& bounds, double scale) {
    const LONG width = bounds.right - bounds.left;
    const LONG height = bounds.bottom - bounds.top;
    // Empty bounds leave the last size in force. They must not be sent on, because a width or
    // height of 0 tells the browser to drop the override.
    if (closed_ || width <= 0 || height <= 0) return;
    // The page sees the bounds in CSS pixels; a capture comes out in the window's own pixels.
    call("Emulation.setDeviceMetricsOverride", {{"width", std::lround(width / scale)},
                                                {"height", std::lround(height / scale)},
                                                {"deviceScaleFactor", scale},
                                                {"mobile", false}});
}

void WebView::set_background(COREWEBVIEW2_COLOR color) {
    if (closed_) return;
    // The protocol takes red, green and blue as 0 to 255 but alpha as 0 to 1, so only alpha is
    // divided: 255 becomes 1.0, 128 about 0.502 and 0 stays fully transparent.
    call("Emulation.setDefaultBackgroundColorOverride",
         {{"color", {{"r", color.R}, {"g", color.G}, {"b", color.B}, {"a", color.A / 255.0}}}});
}

// ---------------------------------------------------------------------------------------------
// Navigation.

HRESULT WebView::Navigate(LPCWSTR uri) {
    // Success here means only that the navigation has been queued. Its outcome is reported later
    // through complete_navigation.
    if (!uri) return E_POINTER;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    // NavigationStarting is raised later, from the message loop, as the runtime does.
    const UINT64 id = next_navigation_id_++;
    // The id is drawn before posting, so ids follow the order of the Navigate calls. The task owns
    // a copy of the address, as the caller's buffer need not outlive the call, and a reference to
    // the view.
    browser_->ui_thread()->post(
        [self = com_ptr<WebView>(this), target = std::wstring(uri), id] { self->start_host_navigation(target, id); });
    return S_OK;
}

void WebView::start_host_navigation(const std::wstring& uri, UINT64 navigation_id) {
    // The view may have been closed between the post and this run.
    if (closed_) return;
    const auto args = com_ptr<NavigationStartingArgs>::attach(new NavigationStartingArgs(uri, false, navigation_id));
    // Marks this navigation as the current one. A later navigation overwrites the id, which is how
    // the reply below can tell that it has been superseded.
    pending_navigation_ = navigation_id;
    navigation_starting_.raise(static_cast<ICoreWebView2*>(this), args.get());
    // The handlers have run by the time raise() returns, so their verdict can be read here. A
    // cancelled navigation sends nothing to the page but still completes, as a failure.
    if (args->cancelled()) {
        complete_navigation(false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
        return;
    }
    // Runs at once, or later from navigations_waiting_. That list belongs to the view, so a bare
    // this is enough.
    when_scripts_registered([this, uri, navigation_id] {
        // Tested again because the view can be closed by an event handler above or while the
        // action waits for scripts.
        if (closed_) return;
        // Stays true until the reply to Page.navigate arrives, whether that reply reports success
        // or an error.
        host_navigation_starting_ = true;
        call("Page.navigate", {{"url", to_utf8(uri)}}, [this, navigation_id](const DevToolsReply& reply) {
            host_navigation_starting_ = false;
            // If navigation 7 is sent and 8 starts before the reply to 7 arrives,
            // pending_navigation_ is 8 and the reply to 7 must not complete anything.
            if (pending_navigation_ != navigation_id) return;
            // Only failures are completed here. A reply without errorText says that the navigation
            // has begun, not that the page has loaded. A protocol error carries no net error name,
            // hence UNKNOWN.
            if (reply.error)
                complete_navigation(false, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN);
            else if (reply.result.contains("errorText"))
                complete_navigation(false, web_error_status(reply.result["errorText"].get<std::string>()));
        });
    });
}

void WebView::register_script(const std::string& source, std::function<void(const DevToolsReply&)> on_registered) {
    // Counted before the command is sent, so that a navigation started from now on waits. A script
    // registered after a document has been created would not run in that document.
    ++scripts_in_flight_;
    call("Page.addScriptToEvaluateOnNewDocument", {{"source", source}},
         [this, on_registered](const DevToolsReply& reply) {
             // The callback runs before the count drops. If it registers another script, the count
             // goes from 1 to 2 and back to 1, and the waiting navigations go on waiting for that
             // script as well.
             if (on_registered) on_registered(reply);
             // Failed registrations count down too; otherwise one error would hold back navigation
             // for good.
             if (--scripts_in_flight_ > 0) return;
             std::vector<std::function<void()>> waiting;
             // The list is emptied before its actions run, so an action that queues another one
             // does not change the vector being walked. They run in the order in which they were
             // queued.
             waiting.swap(navigations_waiting_);
             for (const auto& navigate : waiting) navigate();
         });
}

// The action may run before this returns, so callers must not rely on it being deferred.
void WebView::when_scripts_registered(std::function<void()> action) {
    if (scripts_in_flight_ > 0)
        navigations_waiting_.push_back(std::move(action));
    else
        action();
}

HRESULT WebView::NavigateToString(LPCWSTR) { return E_NOTIMPL; }

HRESULT WebView::Reload() {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    // A reload builds a new document, so it waits for pending scripts just as a navigation does.
    // S_OK may therefore be returned before the command is sent.
    when_scripts_registered([this] { call("Page.reload", Json::object()); });
    return S_OK;
}

HRESULT WebView::Stop() {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    call("Page.stopLoading", Json::object());
    return S_OK;
}

// Does not ask usable(), so the last address can still be read after close(). The caller owns the
// copied string and frees it with CoTaskMemFree.
HRESULT WebView::get_Source(LPWSTR* uri) { return copy_to_co_task_string(source_, uri); }

// Going back and forward is not implemented, so both queries answer FALSE to match GoBack and
// GoForward.
HRESULT WebView::get_CanGoBack(BOOL* value) { return write_out(value, FALSE); }

HRESULT WebView::get_CanGoForward(BOOL* value) { return write_out(value, FALSE); }

HRESULT WebView::GoBack() { return E_NOTIMPL; }

HRESULT WebView::GoForward() { return E_NOTIMPL; }

// ---------------------------------------------------------------------------------------------
// Scripts and messages.

HRESULT WebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
    if (!script) return E_POINTER;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    // The handler is optional and is held until the reply. The identifier it receives is the
    // browser's own, which is what RemoveScriptToExecuteOnDocumentCreated passes back.
    register_script(to_utf8(script),
                    [handler = com_ptr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(handler)](
                        const DevToolsReply& reply) {
                        if (!handler) return;
                        if (reply.error)
                            handler->Invoke(E_FAIL, nullptr);
                        else
                            handler->Invoke(S_OK, to_wide(reply.result.value("identifier", std::string())).c_str());
                    });
    return S_OK;
}

HRESULT WebView::RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) {
    if (!id) return E_POINTER;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    // The reply is not looked at, so an id the browser does not know still yields S_OK.
    call("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", to_utf8(id)}});
    return S_OK;
}

HRESULT WebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) {
    if (!script) return E_POINTER;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    log_record({{"event", "execute_script"}, {"script", to_utf8(script)}, {"at", log_time_ms()}});
    // returnByValue asks for the value itself; without it an object would come back as a handle
    // with no value, and script_result would give null. Promises are not awaited.
    call("Runtime.evaluate", {{"expression", to_utf8(script)}, {"returnByValue", true}, {"userGesture", true}},
         [handler = com_ptr<ICoreWebView2ExecuteScriptCompletedHandler>(handler)](const DevToolsReply& reply) {
             if (!handler) return;
             // E_FAIL means that the command itself failed. A script that throws still counts as
             // run, and its handler gets S_OK with null.
             if (reply.error)
                 handler->Invoke(E_FAIL, L"null");
             else
                 handler->Invoke(S_OK, to_wide(script_result(reply.result)).c_str());
         });
    return S_OK;
}

HRESULT WebView::PostWebMessageAsJson(LPCWSTR json) {
    if (!json) return E_POINTER;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    if (!settings_->web_messages_enabled()) return E_ACCESSDENIED;
    const std::string text = to_utf8(json);
    // The false argument turns parse exceptions off, so malformed text shows up as a discarded
    // value and is refused here instead of failing unseen in the page.
    if (Json::parse(text, nullptr, false).is_discarded()) return E_INVALIDARG;
    // The text is encoded once more to form a script string literal: {"a":1} is sent as
    // JSON.parse("{\"a\":1}"), and the page rebuilds the object from it.
    post_to_page("JSON.parse(" + json_text(text) + ")");
    return S_OK;
}

HRESULT WebView::PostWebMessageAsString(LPCWSTR text) {
    if (!text) return E_POINTER;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    if (!settings_->web_messages_enabled()) return E_ACCESSDENIED;
    // Encoding turns the text into a quoted literal, so quotes, backslashes and line breaks in it
    // reach the page as data and cannot end the expression early.
    post_to_page(json_text(to_utf8(text)));
    return S_OK;
}

// data_expression is pasted in as script source, so callers must pass a complete expression with
// any text already encoded. No reply is asked for, so a failure in the page goes unreported.
void WebView::post_to_page(const std::string& data_expression) {
    call("Runtime.evaluate", {{"expression", std::string(kHostDeliveryFunction) + "(" + data_expression + ")"}});
}

// ---------------------------------------------------------------------------------------------
// Capture.

HRESULT WebView::CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, IStream* image,
                                ICoreWebView2CapturePreviewCompletedHandler* handler) {
    if (!image) return E_POINTER;
    if (format != COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG &&
        format != COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_JPEG)
        return E_INVALIDARG;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    // The image shows the page as it is now: two animation frames first, so that what the
    // page's main thread has changed (a transition under way, a bar that moved) has been drawn.
    call("Runtime.evaluate",
         {{"expression", "new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))"},
          {"awaitPromise", true}},
         [self = com_ptr<WebView>(this), format, called_at = log_time_ms(), image = com_ptr<IStream>(image),
          handler = com_ptr<ICoreWebView2CapturePreviewCompletedHandler>(handler)](const DevToolsReply&) {
             // The reply is ignored, so the screenshot is attempted even if waiting for the frames
             // failed. called_at was taken when the host called, so the log shows that moment and
             // not the later one of the capture.
             self->capture_screenshot(format, called_at, image, handler);
         });
    return S_OK;
}

void WebView::capture_screenshot(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, long long called_at,
                                 com_ptr<IStream> image, com_ptr<ICoreWebView2CapturePreviewCompletedHandler> handler) {
    call("Page.captureScreenshot",
         {{"format", format == COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT_PNG ? "png" : "jpeg"}},
         [image = std::move(image), called_at, handler = std::move(handler)](const DevToolsReply& reply) {
             // Stays E_FAIL, with nothing written, if the command fails or its data does not
             // decode.
             HRESULT result = E_FAIL;
             ULONG written = 0;
             if (!reply.error) {
                 if (const auto bytes = base64_decode(reply.result.value("data", std::string()))) {
                     result = image->Write(bytes->data(), static_cast<ULONG>(bytes->size()), &written);
                     // A stream may report success after taking only part of the data. If 4096 of
                     // 10000 bytes were written, the image is cut short, so the result becomes
                     // STG_E_MEDIUMFULL.
                     if (SUCCEEDED(result) && written != bytes->size()) result = STG_E_MEDIUMFULL;
                 }
             }
             log_record({{"event", "capture_preview"},
                         {"at", called_at},
                         {"written", written},
                         {"result", static_cast<long>(result)}});
             // The handler is optional. When given, it is told of failures as well as success,
             // after the stream has been written.
             if (handler) handler->Invoke(result);
         });
}

// ---------------------------------------------------------------------------------------------
// Web resources.

HRESULT WebView::AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    if (!uri) return E_POINTER;
    // fetch_resource_type is empty for _ALL as well as for a context with no counterpart in the
    // Fetch domain. _ALL is therefore let through by name, and only the other empty answers are
    // refused.
    if (context != COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL && !fetch_resource_type(context)) return E_INVALIDARG;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    // Duplicates are kept, so a filter added twice has to be removed twice.
    resource_filters_.push_back({uri, context});
    update_fetch_patterns();
    return S_OK;
}

HRESULT WebView::RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    if (!uri) return E_POINTER;
    if (const HRESULT state = usable(); FAILED(state)) return state;
    // The address is compared as plain text, wildcards included: "*" removes only a filter added
    // as "*", not those it would match. If there are duplicates, the first one goes.
    const auto found =
        std::find_if(resource_filters_.begin(), resource_filters_.end(),
                     [&](const ResourceFilter& filter) { return filter.uri == uri && filter.context == context; });
    if (found == resource_filters_.end()) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    resource_filters_.erase(found);
    update_fetch_patterns();
    return S_OK;
}

void WebView::update_fetch_patterns() {
    // With no filter left, interception is switched off altogether, so that requests are no longer
    // paused.
    if (resource_filters_.empty()) {
        call("Fetch.disable", Json::object());
        return;
    }
    // Both sides use the same wildcards: '*' for any run of characters, '?' for one.
    Json patterns = Json::array();
    for (const ResourceFilter& filter : resource_filters_) {
        // The request stage pauses a request before it is sent, while the host can still change it
        // or answer in its place.
        Json pattern = {{"urlPattern", to_utf8(filter.uri)}, {"requestStage", "Request"}};
        // A filter for _ALL has no type, and leaving the field out lets the pattern match every
        // resource type.
        if (const auto type = fetch_resource_type(filter.context)) pattern["resourceType"] = *type;
        patterns.push_back(std::move(pattern));
    }
    // Each change sends the complete list, not the difference, so resource_filters_ stays the one
    // source of what is intercepted.
    call("Fetch.enable", {{"patterns", std::move(patterns)}});
}

// ---------------------------------------------------------------------------------------------
// Registration for the events raised; the others are in web_view_unraised_events.cpp.

HRESULT WebView::add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                        EventRegistrationToken* token) {
    // The add and remove methods in this section go straight to the event's own list without
    // asking usable(), so a host can still remove its handlers after close().
    return navigation_starting_.add(handler, token);
}

HRESULT WebView::remove_NavigationStarting(EventRegistrationToken token) { return navigation_starting_.remove(token); }

HRESULT WebView::add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                         EventRegistrationToken* token) {
    return navigation_completed_.add(handler, token);
}

HRESULT WebView::remove_NavigationCompleted(EventRegistrationToken token) {
    return navigation_completed_.remove(token);
}

HRESULT WebView::add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                        EventRegistrationToken* token) {
    return web_message_received_.add(handler, token);
}

HRESULT WebView::remove_WebMessageReceived(EventRegistrationToken token) { return web_message_received_.remove(token); }

HRESULT WebView::add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                        EventRegistrationToken* token) {
    return new_window_requested_.add(handler, token);
}

HRESULT WebView::remove_NewWindowRequested(EventRegistrationToken token) { return new_window_requested_.remove(token); }

HRESULT WebView::add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                          EventRegistrationToken* token) {
    return web_resource_requested_.add(handler, token);
}

HRESULT WebView::remove_WebResourceRequested(EventRegistrationToken token) {
    return web_resource_requested_.remove(token);
}

// ---------------------------------------------------------------------------------------------
// Everything else.

HRESULT WebView::get_Settings(ICoreWebView2Settings** settings) {
    // The temporary pointer holds a reference of its own while copy_to gives the caller one. The
    // host gets the same object that the PostWebMessage methods consult, so turning web messages
    // off there affects the next post.
    return com_ptr<ICoreWebView2Settings>(settings_.get()).copy_to(settings);
}

HRESULT WebView::CallDevToolsProtocolMethod(LPCWSTR, LPCWSTR,
                                            ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*) {
    return E_NOTIMPL;
}

HRESULT WebView::get_BrowserProcessId(UINT32*) { return E_NOTIMPL; }

HRESULT WebView::GetDevToolsProtocolEventReceiver(LPCWSTR, ICoreWebView2DevToolsProtocolEventReceiver**) {
    return E_NOTIMPL;
}

HRESULT WebView::get_DocumentTitle(LPWSTR*) { return E_NOTIMPL; }

HRESULT WebView::AddHostObjectToScript(LPCWSTR, VARIANT*) { return E_NOTIMPL; }

HRESULT WebView::RemoveHostObjectFromScript(LPCWSTR) { return E_NOTIMPL; }

HRESULT WebView::OpenDevToolsWindow() { return E_NOTIMPL; }

HRESULT WebView::get_ContainsFullScreenElement(BOOL* value) { return write_out(value, FALSE); }

}  // namespace gloamrift::standin
