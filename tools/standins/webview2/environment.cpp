/*
 * Creates environments and, from them, controllers and resource responses, with the slow steps
 * answered through completion handlers. create() launches a browser on the profile folder and
 * reports when the launch callback runs; CreateCoreWebView2Controller then makes a WebView on that
 * browser and wraps it in a Controller. The forced failure is read once in create() and kept in
 * the Environment, so a later change of the variable does not affect its controllers. A forced
 * failure still returns S_OK from the call itself.
 */
#include "environment.h"

#include <shlobj.h>

#include <filesystem>

#include "controller.h"
#include "core/win32/co_task_string.h"
#include "core/product/folders.h"
#include "core/text/wide_text.h"
#include "event_handlers.h"
#include "library_location.h"
#include "standin_log.h"
#include "web_resource.h"
#include "web_view.h"
#include "wine_paths.h"

namespace gloamrift::standin {
namespace {
// The match is exact, so an unset variable, another spelling or "Controller" with a capital all
// give none.
ForcedFailure forced_failure() {
    const std::wstring mode = environment_variable(L"GLOAMRIFT_WV2_STANDIN_FAIL").value_or(L"");
    if (mode == L"environment") return ForcedFailure::environment;
    if (mode == L"controller") return ForcedFailure::controller;
    if (mode == L"controller-hang") return ForcedFailure::controller_hang;
    return ForcedFailure::none;
}

const char* failure_name(ForcedFailure failure) {
    switch (failure) {
        case ForcedFailure::environment: return "environment";
        case ForcedFailure::controller: return "controller";
        case ForcedFailure::controller_hang: return "controller-hang";
        case ForcedFailure::none: break;
    }
    return "none";
}

// The runtime keeps its browser profile in an "EBWebView" folder inside the user-data folder;
// without one it uses "<program>.WebView2" next to the program ("setup.exe.WebView2").
std::wstring profile_folder(const std::wstring& user_data_folder) {
    std::filesystem::path folder = user_data_folder;
    // With D:\data the profile is D:\data\EBWebView; with an empty folder and D:\app\setup.exe it
    // is D:\app\setup.exe.WebView2\EBWebView.
    if (folder.empty()) folder = running_executable_path().value_or(std::wstring()) + L".WebView2";
    return (folder / L"EBWebView").wstring();
}

// The version folder's name: this library sits in <version>\EBWebView\x64.
std::wstring installed_version() {
    return std::filesystem::path(library_folder()).parent_path().parent_path().filename().wstring();
}

// Runs on the UI thread's next message-loop turn, through a queue of its own.
void invoke_later(std::function<void()> work) {
    // The posted work holds the queue as well, because the local pointer goes away when this
    // function returns and the queue has to last until the work has run.
    if (std::shared_ptr<UiThreadQueue> queue = UiThreadQueue::create())
        queue->post([queue, work = std::move(work)] { work(); });
}
}  // namespace

HRESULT Environment::create(const EnvironmentRequest& request,
                            ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    if (!handler) return E_POINTER;
    const ForcedFailure failure = forced_failure();
    log_record({{"event", "create_environment"},
                {"runtime_type", request.runtime_type},
                {"user_data_folder", to_utf8(request.user_data_folder)},
                {"browser_arguments", to_utf8(request.browser_arguments)},
                {"language", to_utf8(request.language)},
                {"target_compatible_browser_version", to_utf8(request.target_compatible_browser_version)},
                {"forced_failure", failure_name(failure)}});

    // Holds a reference of its own: the handler is invoked after this call has returned, when the
    // host may have released its pointer.
    const com_ptr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> on_created{handler};
    if (failure == ForcedFailure::environment) {
        invoke_later([on_created] { on_created->Invoke(E_FAIL, nullptr); });
        return S_OK;
    }

    const std::wstring profile = profile_folder(request.user_data_folder);
    // Creates missing parent folders too. The result is not used; a folder that already exists
    // also gives a nonzero code.
    SHCreateDirectoryExW(nullptr, profile.c_str(), nullptr);
    const std::optional<std::string> unix_profile = unix_path_of(profile);
    const std::vector<std::string> command =
        chromium_command(unix_profile.value_or(std::string()), request.browser_arguments, request.language);

    // The environment exists from the start, so that the browser has an owner while it starts.
    auto environment = std::make_shared<com_ptr<Environment>>();
    // The callback gets a holder that is still empty, because the Environment can be built only
    // from the browser that launch() returns. The holder is filled right after launch(), and the
    // callback relies on that having happened before it runs.
    std::shared_ptr<Browser> browser = Browser::launch(
        profile, command, [environment, on_created, command, profile](std::optional<std::string> error) {
            Json record = {{"event", "chromium"}, {"command", command}, {"profile", to_utf8(profile)}};
            if (error) record["error"] = *error;
            log_record(record);
            // Taken out of the holder so that the callback stops keeping the environment, and with
            // it the browser, alive. After this block only references the host took in Invoke keep
            // it.
            const com_ptr<Environment> created = std::move(*environment);
            if (error)
                on_created->Invoke(E_FAIL, nullptr);
            else
                on_created->Invoke(S_OK, created.get());
        });
    // A launch that fails at once is reported by the return value alone.
    if (!browser) return E_FAIL;
    *environment = com_ptr<Environment>::attach(new Environment(std::move(browser), failure));
    return S_OK;
}

HRESULT Environment::CreateCoreWebView2Controller(HWND parent,
                                                  ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
    if (!handler) return E_POINTER;
    const com_ptr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> on_created{handler};
    // The handler is dropped without a call, while the host is told that the request was accepted.
    if (forced_failure_ == ForcedFailure::controller_hang) return S_OK;
    if (forced_failure_ == ForcedFailure::controller) {
        // Posted rather than called here, so the host sees its own call return before the handler
        // runs.
        browser_->ui_thread()->post([on_created] {
            log_record({{"event", "controller"}, {"result", static_cast<long>(E_FAIL)}});
            on_created->Invoke(E_FAIL, nullptr);
        });
        return S_OK;
    }

    // Stays an empty rectangle if parent is not a valid window.
    RECT bounds{};
    GetClientRect(parent, &bounds);
    // The callback holds the environment through self until the web view is finished. It uses the
    // bounds measured now, not the parent's size at completion.
    WebView::create(
        browser_, bounds, window_scale(parent),
        [self = com_ptr<Environment>(this), on_created, parent, bounds](HRESULT result, com_ptr<WebView> web_view) {
            // As with the runtime: a parent window that went away meanwhile aborts the creation.
            if (SUCCEEDED(result) && !IsWindow(parent)) result = E_ABORT;
            // Logged after the window check, so the record shows the result the host receives,
            // E_ABORT included.
            log_record({{"event", "controller"}, {"result", static_cast<long>(result)}});
            if (FAILED(result)) {
                on_created->Invoke(result, nullptr);
                return;
            }
            // attach() takes over the reference that new starts with. It is released at the end of
            // the callback, so a host that wants to keep the controller must add its own.
            const auto controller = com_ptr<Controller>::attach(new Controller(std::move(web_view), parent, bounds));
            on_created->Invoke(S_OK, controller.get());
        });
    return S_OK;
}

HRESULT Environment::CreateWebResourceResponse(IStream* content, int status_code, LPCWSTR reason_phrase,
                                               LPCWSTR headers, ICoreWebView2WebResourceResponse** response) {
    // The new object's first reference goes to the caller, who has to release it. Null reason and
    // header texts are passed on as empty ones.
    if (!response) return E_POINTER;
    *response =
        new WebResourceResponse(content, status_code, reason_phrase ? reason_phrase : L"", headers ? headers : L"");
    return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* version) {
    return copy_to_co_task_string(installed_version(), version);
}

HRESULT Environment::add_NewBrowserVersionAvailable(ICoreWebView2NewBrowserVersionAvailableEventHandler* handler,
                                                    EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

// Nothing to undo: accept_unraised_event() hands out a token but does not store the handler.
HRESULT Environment::remove_NewBrowserVersionAvailable(EventRegistrationToken) { return S_OK; }

}  // namespace gloamrift::standin
