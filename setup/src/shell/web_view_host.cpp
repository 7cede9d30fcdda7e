#include "shell/web_view_host.h"

#include <shlwapi.h>

#include "core/os_error.h"
#include "core/wide_text.h"
#include "shell/host_bridge_script.h"
#include "shell/page_files.h"
#include "shell/page_origin.h"
#include "shell/webview2/callback.h"
#include "shell/webview2/loader.h"

namespace gloamrift {
namespace {

// Takes a string the web view allocated and frees it with CoTaskMemFree.
std::string take_string(LPWSTR text) {
    if (!text) return {};
    std::string value = to_utf8(text);
    CoTaskMemFree(text);
    return value;
}

std::string hresult_text(HRESULT result) { return os_error_text(static_cast<DWORD>(result)); }

}  // namespace

bool WebViewHost::create(const WebViewOptions& options, CallHandler on_call, LoadHandler on_load, std::string& error) {
    on_call_ = std::move(on_call);
    on_load_ = std::move(on_load);
    HRESULT outcome = S_OK;
    bool done = false;

    auto on_controller = make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
        [&](HRESULT result, ICoreWebView2Controller* controller) {
            outcome = controller ? result : (FAILED(result) ? result : E_FAIL);
            if (SUCCEEDED(outcome)) configure(controller);
            done = true;
        });
    auto on_environment = make_callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
        [&](HRESULT result, ICoreWebView2Environment* environment) {
            if (FAILED(result) || !environment) {
                outcome = FAILED(result) ? result : E_FAIL;
                done = true;
                return;
            }
            environment_ = com_ptr<ICoreWebView2Environment>(environment);
            const HRESULT started = environment->CreateCoreWebView2Controller(window_.handle(), on_controller.get());
            if (FAILED(started)) {
                outcome = started;
                done = true;
            }
        });
    outcome = create_web_environment(options.data_folder, options.browser_arguments, on_environment.get());
    if (FAILED(outcome)) done = true;

    // The runtime answers through the message queue of this thread.
    MSG message;
    while (!done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (FAILED(outcome) || !web_view_) {
        error = hresult_text(FAILED(outcome) ? outcome : E_FAIL);
        return false;
    }
    return true;
}

void WebViewHost::configure(ICoreWebView2Controller* controller) {
    controller_ = com_ptr<ICoreWebView2Controller>(controller);
    if (FAILED(controller->get_CoreWebView2(web_view_.put())) || !web_view_) return;

    if (auto controller2 = controller_.query<ICoreWebView2Controller2>()) {
        controller2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{255, 5, 4, 10});
    }
    controller->put_Bounds(window_.client_rect());
    controller->put_IsVisible(TRUE);
    window_.on_resize([this] {
        if (controller_) controller_->put_Bounds(window_.client_rect());
    });

    com_ptr<ICoreWebView2Settings> settings;
    if (SUCCEEDED(web_view_->get_Settings(settings.put())) && settings) {
        settings->put_IsStatusBarEnabled(FALSE);
        settings->put_AreHostObjectsAllowed(FALSE);
        settings->put_IsZoomControlEnabled(FALSE);
        settings->put_AreDefaultScriptDialogsEnabled(FALSE);
    }

    EventRegistrationToken token{};
    // Only the embedded pages are shown: any other address and any new window are refused.
    web_view_->add_NavigationStarting(
        make_callback<ICoreWebView2NavigationStartingEventHandler>([this](
                                                                       ICoreWebView2*,
                                                                       ICoreWebView2NavigationStartingEventArgs* args) {
            LPWSTR uri = nullptr;
            args->get_Uri(&uri);
            if (!is_page_origin(take_string(uri))) args->put_Cancel(TRUE);
            if (on_load_) on_load_(false, web_view_.get());
        }).get(),
        &token);
    web_view_->add_NavigationCompleted(
        make_callback<ICoreWebView2NavigationCompletedEventHandler>([this](ICoreWebView2*,
                                                                           ICoreWebView2NavigationCompletedEventArgs*) {
            if (on_load_) on_load_(true, web_view_.get());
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
    web_view_->AddScriptToExecuteOnDocumentCreated(kHostBridgeScript, nullptr);
    web_view_->Navigate((std::wstring(kPageOriginW) + L"/index.html").c_str());
}

void WebViewHost::serve_page_file(ICoreWebView2WebResourceRequestedEventArgs* args) {
    com_ptr<ICoreWebView2WebResourceRequest> request;
    if (FAILED(args->get_Request(request.put())) || !request) return;
    LPWSTR uri = nullptr;
    request->get_Uri(&uri);
    const auto path = page_path_from_uri(take_string(uri));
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
    com_ptr<ICoreWebView2WebResourceResponse> response;
    if (SUCCEEDED(
            environment_->CreateWebResourceResponse(body.get(), status, reason, headers.c_str(), response.put()))) {
        args->put_Response(response.get());
    }
}

void WebViewHost::receive(ICoreWebView2WebMessageReceivedEventArgs* args) {
    LPWSTR source = nullptr;
    args->get_Source(&source);
    if (!is_page_origin(take_string(source))) return;  // only our own pages may call the program
    LPWSTR json_text = nullptr;
    if (FAILED(args->get_WebMessageAsJson(&json_text))) return;
    const nlohmann::json message = nlohmann::json::parse(take_string(json_text), nullptr, false);
    if (!message.is_object()) return;
    const std::string kind = message.value("kind", "");
    if (kind == "minimize") {
        window_.minimize();
    } else if (kind == "drag") {
        window_.start_drag();
    } else if (kind == "invoke" && message.contains("id") && message["id"].is_number_integer() &&
               message.contains("command") && message["command"].is_string()) {
        PageCall call{message["id"].get<long long>(), message["command"].get<std::string>(),
                      message.value("args", nlohmann::json::object())};
        if (on_call_) on_call_(std::move(call));
    }
}

void WebViewHost::post_json(const nlohmann::ordered_json& message) {
    if (!web_view_) return;
    const std::string text = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    web_view_->PostWebMessageAsJson(to_wide(text).c_str());
}

void WebViewHost::resolve(long long id, const nlohmann::ordered_json& value) {
    post_json({{"kind", "result"}, {"id", id}, {"ok", true}, {"value", value}});
}

void WebViewHost::reject(long long id, const std::string& message) {
    post_json({{"kind", "result"}, {"id", id}, {"ok", false}, {"error", message}});
}

void WebViewHost::emit(const std::string& event, const std::string& payload_json) {
    nlohmann::ordered_json message;
    message["kind"] = "event";
    message["event"] = event;
    message["payload"] = nlohmann::ordered_json::parse(payload_json, nullptr, false);
    post_json(message);
}

}  // namespace gloamrift
