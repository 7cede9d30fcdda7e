// ICoreWebView2 on one headless Chromium page, driven over its DevTools session.
//
// Navigation: Page.navigate for the host's Navigate; NavigationStarting for page-initiated
// navigations comes from Page.frameStartedNavigating, NavigationCompleted from the main
// frame's load event. Messages: see page_bridge.h. Resource requests: the Fetch domain, paused
// at the request stage for the host's filters. New windows: Page.windowOpen, and the popup's
// target is closed when the host handles the request.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser.h"
#include "core/win32/com_ptr.h"
#include "event_handlers.h"
#include "settings.h"
#include "shell/webview2/api.h"
#include "standin_object.h"

namespace gloamrift::standin {

class WebView final : public StandinObject<ICoreWebView2>, private PageListener {
public:
    // Opens a page and prepares it (message channel, viewport); on_created runs later on the
    // UI thread with the web view, or with a failure and nothing.
    static void create(std::shared_ptr<Browser> browser, const RECT& bounds, double scale,
                       std::function<void(HRESULT, com_ptr<WebView>)> on_created);
    ~WebView() override;

    // For the controller. bounds are physical pixels; scale is the parent window's DPI / 96.
    void set_bounds(const RECT& bounds, double scale);
    void set_background(COREWEBVIEW2_COLOR color);
    void close();

    // ICoreWebView2 (web_view.cpp).
    HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) override;
    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) override;
    HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
    HRESULT STDMETHODCALLTYPE NavigateToString(LPCWSTR html) override;
    HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                     EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                      EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
        LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override;
    HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                            ICoreWebView2ExecuteScriptCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE CapturePreview(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, IStream* image,
                                             ICoreWebView2CapturePreviewCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE Reload() override;
    HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override;
    HRESULT STDMETHODCALLTYPE PostWebMessageAsString(LPCWSTR text) override;
    HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                                     EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(
        LPCWSTR method, LPCWSTR parameters, ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) override;
    HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* id) override;
    HRESULT STDMETHODCALLTYPE get_CanGoBack(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE get_CanGoForward(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE GoBack() override;
    HRESULT STDMETHODCALLTYPE GoForward() override;
    HRESULT STDMETHODCALLTYPE
    GetDevToolsProtocolEventReceiver(LPCWSTR event, ICoreWebView2DevToolsProtocolEventReceiver** receiver) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                                     EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* title) override;
    HRESULT STDMETHODCALLTYPE AddHostObjectToScript(LPCWSTR name, VARIANT* object) override;
    HRESULT STDMETHODCALLTYPE RemoveHostObjectFromScript(LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE OpenDevToolsWindow() override;
    HRESULT STDMETHODCALLTYPE get_ContainsFullScreenElement(BOOL* value) override;
    HRESULT STDMETHODCALLTYPE add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                                       EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                            COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;
    HRESULT STDMETHODCALLTYPE RemoveWebResourceRequestedFilter(LPCWSTR uri,
                                                               COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override;

    // Events never raised (web_view_unraised_events.cpp): registration succeeds, and nothing more.
    HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                                 EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler* handler,
                                                EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler* handler,
                                                 EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_HistoryChanged(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                                          EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationStarting(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_FrameNavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                                           EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_FrameNavigationCompleted(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_ScriptDialogOpening(ICoreWebView2ScriptDialogOpeningEventHandler* handler,
                                                      EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_ScriptDialogOpening(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* handler,
                                                      EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler,
                                                EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler* handler,
                                                       EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_ContainsFullScreenElementChanged(
        ICoreWebView2ContainsFullScreenElementChangedEventHandler* handler, EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_ContainsFullScreenElementChanged(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler* handler,
                                                       EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken token) override;

private:
    struct ResourceFilter {
        std::wstring uri;
        COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
    };

    WebView(std::shared_ptr<Browser> browser, PageTarget page);

    // S_OK, or why the host may not use the web view now: called off the UI thread (as the
    // runtime, RPC_E_WRONG_THREAD), or closed.
    [[nodiscard]] HRESULT usable() const;

    // Sends a command on this page's session. The reply handler keeps the web view alive.
    void call(const std::string& method, Json params, std::function<void(const DevToolsReply&)> on_reply = {});

    void start_host_navigation(const std::wstring& uri, UINT64 navigation_id);
    void register_script(const std::string& source, std::function<void(const DevToolsReply&)> on_registered);
    void when_scripts_registered(std::function<void()> action);
    void post_to_page(const std::string& data_expression);
    // Writes the page's image to the host's stream; called_at is when the host asked, for the log.
    void capture_screenshot(COREWEBVIEW2_CAPTURE_PREVIEW_IMAGE_FORMAT format, long long called_at,
                            com_ptr<IStream> image, com_ptr<ICoreWebView2CapturePreviewCompletedHandler> handler);
    void update_fetch_patterns();

    // Events from the page's session (web_view_page_events.cpp), raised to the host.
    void on_page_event(const std::string& method, const Json& params) override;
    void on_popup_created(const std::string& target_id) override;
    void on_started_navigating(const Json& params);
    void on_frame_navigated(const Json& frame);
    void on_load_event();
    void complete_navigation(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status);
    void on_binding_called(const Json& params);
    void on_request_paused(const Json& params);
    void on_window_open(const Json& params);
    void settle_popup(const std::string& target_id, bool close);

    std::shared_ptr<Browser> browser_;
    PageTarget page_;
    DWORD ui_thread_id_ = GetCurrentThreadId();
    bool closed_ = false;
    com_ptr<Settings> settings_;
    std::wstring source_ = L"about:blank";

    UINT64 next_navigation_id_ = 1;
    std::optional<UINT64> pending_navigation_;  // started, not yet completed
    bool host_navigation_starting_ = false;     // Page.navigate sent, its start not yet seen
    bool main_frame_unreachable_ = false;       // the committed document is an error page

    // Document-creation scripts registered but not yet confirmed. A navigation waits for them:
    // a document committed in a new renderer meanwhile would start without them.
    int scripts_in_flight_ = 0;
    std::vector<std::function<void()>> navigations_waiting_;

    std::vector<ResourceFilter> resource_filters_;
    std::deque<bool> popup_decisions_;       // close?, for popups whose target is not here yet
    std::deque<std::string> popup_targets_;  // popups whose request is not decided yet

    EventHandlers<ICoreWebView2NavigationStartingEventHandler> navigation_starting_;
    EventHandlers<ICoreWebView2NavigationCompletedEventHandler> navigation_completed_;
    EventHandlers<ICoreWebView2WebMessageReceivedEventHandler> web_message_received_;
    EventHandlers<ICoreWebView2NewWindowRequestedEventHandler> new_window_requested_;
    EventHandlers<ICoreWebView2WebResourceRequestedEventHandler> web_resource_requested_;
};

}  // namespace gloamrift::standin
