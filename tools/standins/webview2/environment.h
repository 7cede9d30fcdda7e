// ICoreWebView2Environment: one headless Chromium per environment, started when the
// environment is created.
//
// GLOAMRIFT_WV2_STANDIN_FAIL makes creation fail on purpose, for hosts' failure paths:
// "environment" fails the environment's completion handler, "controller" every controller's,
// both with E_FAIL and without starting Chromium for the failed step; "controller-hang" never
// completes a controller, as a runtime that is slow to make the web view.
#pragma once

#include <memory>
#include <string>

#include "browser.h"
#include "shell/webview2/api.h"
#include "standin_object.h"

namespace gloamrift::standin {

// GLOAMRIFT_WV2_STANDIN_FAIL's value.
enum class ForcedFailure {
    none,
    environment,
    controller,
    controller_hang,
};

// What the host passed to CreateWebViewEnvironmentWithOptionsInternal.
struct EnvironmentRequest {
    int runtime_type = 0;
    std::wstring user_data_folder;  // empty: the runtime's default next to the program
    std::wstring browser_arguments;
    std::wstring language;
    std::wstring target_compatible_browser_version;
};

class Environment final : public StandinObject<ICoreWebView2Environment> {
public:
    // Invokes the handler later, on this thread, with the environment or E_FAIL.
    static HRESULT create(const EnvironmentRequest& request,
                          ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

    HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
        HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status_code, LPCWSTR reason_phrase,
                                                        LPCWSTR headers,
                                                        ICoreWebView2WebResourceResponse** response) override;
    HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* version) override;
    HRESULT STDMETHODCALLTYPE add_NewBrowserVersionAvailable(
        ICoreWebView2NewBrowserVersionAvailableEventHandler* handler, EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_NewBrowserVersionAvailable(EventRegistrationToken token) override;

private:
    Environment(std::shared_ptr<Browser> browser, ForcedFailure forced_failure)
        : browser_(std::move(browser)), forced_failure_(forced_failure) {}

    std::shared_ptr<Browser> browser_;
    ForcedFailure forced_failure_;
};

}  // namespace gloamrift::standin
