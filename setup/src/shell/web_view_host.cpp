#include "shell/web_view_host.h"

#include <shlwapi.h>

#include <memory>

#include "core/win32/os_error.h"
#include "core/win32/unique_handle.h"
#include "core/text/wide_text.h"
#include "shell/host_bridge_script.h"
#include "shell/message_json.h"
#include "shell/page_files.h"
#include "shell/page_origin.h"
#include "shell/webview2/callback.h"
#include "shell/webview2/loader.h"

namespace gloamrift {
namespace {

// A string that the web view handed over (and the caller owns), as UTF-8.
std::string text_of(const unique_cotaskmem_string& text) { return text ? to_utf8(text.get()) : std::string(); }

// The runtime's failures are HRESULTs; the installer shows the system's text for them.
Message hresult_error(HRESULT result) { return os_error(static_cast<DWORD>(result)); }

}  // namespace

WebViewHost::~WebViewHost() {
    window_.on_resize(nullptr);
    window_.on_focus(nullptr);
    window_.on_move(nullptr);
}

Status WebViewHost::create(const WebViewOptions& options, CallHandler on_call) {
    on_call_ = std::move(on_call);
    // Shared with the runtime's handlers. Once the loop below has ended, also before the
    // runtime answered (the window was closed meanwhile), `done` stays set and a late answer
    // changes nothing.
    struct Creation {
        HRESULT outcome = S_OK;
        bool done = false;
    };
    const auto creation = std::make_shared<Creation>();
    const auto finish = [creation](HRESULT outcome) {
        creation->outcome = outcome;
        creation->done = true;
    };

    const auto on_controller = make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [this, creation, finish, browser_tools = options.browser_tools](HRESULT result,
                                                                        ICoreWebView2Controller* controller) {
            if (creation->done) return;
            const HRESULT outcome = controller ? result : (FAILED(result) ? result : E_FAIL);
            if (SUCCEEDED(outcome)) configure(controller, browser_tools);
            finish(outcome);
        });
    const auto on_environment = make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [this, creation, finish, on_controller](HRESULT result, ICoreWebView2Environment* environment) {
            if (creation->done) return;
            if (FAILED(result) || !environment) return finish(FAILED(result) ? result : E_FAIL);
            environment_ = com_ptr<ICoreWebView2Environment>(environment);
            const HRESULT started = environment->CreateCoreWebView2Controller(window_.handle(), on_controller.get());
            if (FAILED(started)) finish(started);
        });
    if (!on_controller || !on_environment) return Status::failure(hresult_error(E_OUTOFMEMORY));
    const HRESULT started =
        create_web_environment(options.data_folder, options.browser_arguments, options.language, on_environment.get());
    if (FAILED(started)) finish(started);

    // The runtime answers through the message queue of this thread.
    MSG message;
    while (!creation->done) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));  // the run loop's to take
        if (got <= 0) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    const HRESULT outcome = creation->outcome;
    creation->done = true;
    // Closed by the user (Alt+F4, the taskbar) before the web view was ready; the runtime may
    // have answered E_ABORT for the window that went.
    if (!window_.handle()) return Status::success();
    if (FAILED(outcome) || !web_view_) return Status::failure(hresult_error(FAILED(outcome) ? outcome : E_FAIL));
    return Status::success();
}

void WebViewHost::configure(ICoreWebView2Controller* controller, bool browser_tools) {
    controller_ = com_ptr<ICoreWebView2Controller>(controller);
    // create() reports a controller that gives no web view.
    if (FAILED(controller->get_CoreWebView2(web_view_.put())) || !web_view_) return;

    // These calls, and those of the helpers below, go unchecked: with these arguments the runtime
    // refuses them only off the UI thread or after Close, and neither happens here.
    if (auto controller2 = controller_.query<ICoreWebView2Controller2>()) {
        controller2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{255, 5, 4, 10});
    }
    controller->put_Bounds(window_.client_rect());
    controller->put_IsVisible(TRUE);
    follow_window();
    apply_settings(browser_tools);

    register_handlers();
    web_view_->AddScriptToExecuteOnDocumentCreated(kHostBridgeScript, nullptr);
    web_view_->Navigate((std::wstring(kPageOriginW) + L"/index.html").c_str());
}

void WebViewHost::follow_window() {
    window_.on_resize([this] { controller_->put_Bounds(window_.client_rect()); });
    // The keyboard reaches the page only through the web view's own focus: without it, Tab,
    // Enter and Space do nothing until the user clicks into the page.
    window_.on_focus([this] { controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC); });
    if (GetFocus() == window_.handle()) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    // Popups, tooltips and the screen reader's idea of where the page is follow the window.
    window_.on_move([this] { controller_->NotifyParentWindowPositionChanged(); });
}

void WebViewHost::apply_settings(bool browser_tools) {
    com_ptr<ICoreWebView2Settings> settings;
    if (FAILED(web_view_->get_Settings(settings.put())) || !settings) return;
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreHostObjectsAllowed(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
    settings->put_AreDefaultScriptDialogsEnabled(FALSE);
    // A reload (F5, Ctrl+R, the context menu) would drop the page's state and a running
    // pipeline's reply; the menu has no switch for its reload and inspect entries alone, so it
    // goes whole. All of these stay when a debug port is asked for.
    settings->put_AreDevToolsEnabled(browser_tools);
    settings->put_AreDefaultContextMenusEnabled(browser_tools);
    if (const auto settings3 = settings.query<ICoreWebView2Settings3>()) {
        settings3->put_AreBrowserAcceleratorKeysEnabled(browser_tools);
    }
}

void WebViewHost::register_handlers() {
    EventRegistrationToken token{};
    // Only the embedded pages are shown: any other address and any new window are refused.
    web_view_->add_NavigationStarting(
        make_callback<ICoreWebView2NavigationStartingEventHandler>([this](
                                                                       ICoreWebView2*,
                                                                       ICoreWebView2NavigationStartingEventArgs* args) {
            unique_cotaskmem_string uri;
            args->get_Uri(uri.put());  // unread, it stays empty and is refused
            if (!is_page_origin(text_of(uri))) {
                args->put_Cancel(TRUE);
            } else if (on_page_load_) {
                on_page_load_(PageLoad::kStarted);
            }
        }).get(),
        &token);
    web_view_->add_NavigationCompleted(
        make_callback<ICoreWebView2NavigationCompletedEventHandler>([this](ICoreWebView2*,
                                                                           ICoreWebView2NavigationCompletedEventArgs*) {
            if (on_page_load_) on_page_load_(PageLoad::kFinished);
        }).get(),
        &token);
    web_view_->add_NewWindowRequested(
        make_callback<ICoreWebView2NewWindowRequestedEventHandler>([](ICoreWebView2*,
                                                                      ICoreWebView2NewWindowRequestedEventArgs* args) {
            args->put_Handled(TRUE);
        }).get(),
        &token);
    web_view_->AddWebResourceRequestedFilter((std::wstring(kPageOriginW) + L"/*").c_str(),
                                             COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    web_view_->add_WebResourceRequested(
        make_callback<ICoreWebView2WebResourceRequestedEventHandler>(
            [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) { serve_page_file(args); })
            .get(),
        &token);
    web_view_->add_WebMessageReceived(
        make_callback<ICoreWebView2WebMessageReceivedEventHandler>([this](
                                                                       ICoreWebView2*,
                                                                       ICoreWebView2WebMessageReceivedEventArgs* args) {
            receive(args);
        }).get(),
        &token);
}

void WebViewHost::serve_page_file(ICoreWebView2WebResourceRequestedEventArgs* args) {
    com_ptr<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.put())) || !request) return;
    unique_cotaskmem_string uri;
    request->get_Uri(uri.put());  // unread, it stays empty: Not Found
    const auto path = page_path_from_uri(text_of(uri));
    const auto file = path ? find_page_file(*path) : std::nullopt;

    com_ptr<IStream> body;
    int status = 404;
    const wchar_t* reason = L"Not Found";
    std::wstring headers = L"Content-Type: text/plain; charset=utf-8";
    if (file) {
        body = com_ptr<IStream>::attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(file->bytes.data()),
                                                          static_cast<UINT>(file->bytes.size())));
        status = 200;
        reason = L"OK";
        headers = L"Content-Type: " + to_wide(content_type_for(*path)) + L"\r\nCache-Control: no-store";
    }
    // Without a response the request goes on to the network, where no site answers for this origin.
    com_ptr<ICoreWebView2WebResourceResponse> response;
    if (SUCCEEDED(
            environment_->CreateWebResourceResponse(body.get(), status, reason, headers.c_str(), response.put()))) {
        args->put_Response(response.get());
    }
}

void WebViewHost::receive(ICoreWebView2WebMessageReceivedEventArgs* args) {
    unique_cotaskmem_string source;
    args->get_Source(source.put());
    if (!is_page_origin(text_of(source))) return;  // only our own pages may call the program
    unique_cotaskmem_string json_text;
    if (FAILED(args->get_WebMessageAsJson(json_text.put()))) return;
    std::optional<PageMessage> message = read_page_message(text_of(json_text));
    if (!message) return;  // not a message of ours: there is no call to answer
    if (std::holds_alternative<MinimizeRequest>(*message)) {
        window_.minimize();
    } else if (std::holds_alternative<DragRequest>(*message)) {
        window_.start_drag();
    } else if (on_call_) {
        on_call_(std::get<PageCall>(std::move(*message)));
    }
}

void WebViewHost::execute_script(const std::wstring& script) {
    // Unchecked: page previews are its only user, and a script that fails shows there as the page unchanged.
    if (web_view_) web_view_->ExecuteScript(script.c_str(), nullptr);
}

void WebViewHost::post_json(const nlohmann::ordered_json& message) {
    if (!web_view_) return;
    const std::string text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Unchecked: the page is reached no other way, so a refusal has nowhere to go.
    web_view_->PostWebMessageAsJson(to_wide(text).c_str());
}

void WebViewHost::resolve(long long id, const nlohmann::ordered_json& value) {
    post_json({{"kind", "result"}, {"id", id}, {"ok", true}, {"value", value}});
}

void WebViewHost::reject(long long id, const Message& message) {
    post_json({{"kind", "result"}, {"id", id}, {"ok", false}, {"error", message_json(message)}});
}

void WebViewHost::emit(const std::string& event, const std::string& payload_json) {
    nlohmann::ordered_json message;
    message["kind"] = "event";
    message["event"] = event;
    message["payload"] = nlohmann::ordered_json::parse(payload_json, nullptr, false);
    post_json(message);
}

}  // namespace gloamrift
