// Arguments of the navigation, message and new-window events.
#pragma once

#include <optional>
#include <string>

#include "core/win32/co_task_string.h"
#include "core/win32/out_param.h"
#include "shell/webview2/api.h"
#include "standin_object.h"
#include "web_resource.h"

namespace gloamrift::standin {

// Carries a navigation to the host's handlers and their decision back. Handlers call put_Cancel,
// and the code raising the event reads cancelled() afterwards; if several handlers get the same
// object, the last put_Cancel counts.
class NavigationStartingArgs final : public StandinObject<ICoreWebView2NavigationStartingEventArgs> {
public:
    NavigationStartingArgs(std::wstring uri, bool user_initiated, UINT64 navigation_id)
        : uri_(std::move(uri)), user_initiated_(user_initiated), navigation_id_(navigation_id) {}
    // Only meaningful once the handlers have returned. Any nonzero value they stored counts as
    // true.
    [[nodiscard]] bool cancelled() const { return cancel_; }

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return copy_to_co_task_string(uri_, uri); }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return write_out(value, user_initiated_); }
    // Constant, so a host cannot tell a redirect from a first request here.
    HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override { return write_out(value, FALSE); }
    // The stand-in does not see navigation headers; the collection is empty.
    HRESULT STDMETHODCALLTYPE get_RequestHeaders(ICoreWebView2HttpRequestHeaders** headers) override {
        // Each call makes a new collection, and the caller owns the reference it receives.
        if (!headers) return E_POINTER;
        *headers = new RequestHeaders({});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* cancel) override { return write_out(cancel, cancel_); }
    HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
        cancel_ = cancel;
        return S_OK;
    }
    // The same kind of id is in NavigationCompletedArgs, which lets a host match a navigation's
    // start with its end.
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* id) override { return write_out(id, navigation_id_); }

private:
    // Owned by the object, so the getters still work if a handler keeps a reference after the
    // event.
    std::wstring uri_;
    bool user_initiated_;
    UINT64 navigation_id_;
    // Kept as BOOL so that get_Cancel returns exactly what put_Cancel stored, even a value other
    // than 0 or 1.
    BOOL cancel_ = FALSE;
};

// The outcome of a navigation, fixed at construction. success_ and status_ are stored side by side
// without a check that they agree, so the creator has to pass a matching pair.
class NavigationCompletedArgs final : public StandinObject<ICoreWebView2NavigationCompletedEventArgs> {
public:
    NavigationCompletedArgs(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status, UINT64 navigation_id)
        : success_(success), status_(status), navigation_id_(navigation_id) {}

    HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* value) override { return write_out(value, success_); }
    HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* value) override {
        return write_out(value, status_);
    }
    HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* value) override { return write_out(value, navigation_id_); }

private:
    bool success_;
    COREWEBVIEW2_WEB_ERROR_STATUS status_;
    UINT64 navigation_id_;
};

// Holds one page message in two forms. The JSON form is there for each message, the plain text
// only for a posted string.
class WebMessageReceivedArgs final : public StandinObject<ICoreWebView2WebMessageReceivedEventArgs> {
public:
    // text: the message's own text when the page posted a string.
    WebMessageReceivedArgs(std::wstring source, std::wstring json, std::optional<std::wstring> text)
        : source_(std::move(source)), json_(std::move(json)), text_(std::move(text)) {}

    HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override { return copy_to_co_task_string(source_, value); }
    // A posted string keeps its JSON quotes here: for hi this form is "hi", while
    // TryGetWebMessageAsString gives the bare hi.
    HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override {
        return copy_to_co_task_string(json_, value);
    }
    HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* value) override {
        if (!value) return E_POINTER;
        // Tests whether there is a text, not whether it is empty: a posted '' succeeds with an
        // empty string, while a posted object gives E_INVALIDARG. The out pointer is nulled so
        // that a caller who frees it regardless does no harm.
        if (!text_) {
            *value = nullptr;
            return E_INVALIDARG;
        }
        return copy_to_co_task_string(*text_, value);
    }

private:
    std::wstring source_;
    std::wstring json_;
    std::optional<std::wstring> text_;
};

// Tells the host that the page wants a window and brings back whether the host dealt with it. The
// raising code reads handled() after the handlers; it is false unless one of them called
// put_Handled.
class NewWindowRequestedArgs final : public StandinObject<ICoreWebView2NewWindowRequestedEventArgs> {
public:
    NewWindowRequestedArgs(std::wstring uri, bool user_initiated)
        : uri_(std::move(uri)), user_initiated_(user_initiated) {}
    [[nodiscard]] bool handled() const { return handled_; }

    HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) override { return copy_to_co_task_string(uri_, uri); }
    // Another web view cannot take the window's place here.
    HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2*) override { return E_NOTIMPL; }
    // Null to match put_NewWindow, which accepts no web view.
    HRESULT STDMETHODCALLTYPE get_NewWindow(ICoreWebView2** window) override { return write_out(window, nullptr); }
    HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
        handled_ = handled;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Handled(BOOL* handled) override { return write_out(handled, handled_); }
    HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return write_out(value, user_initiated_); }
    // With no deferral to take, a handler has to decide with put_Handled before its Invoke
    // returns.
    HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures**) override { return E_NOTIMPL; }

private:
    std::wstring uri_;
    bool user_initiated_;
    BOOL handled_ = FALSE;
};

}  // namespace gloamrift::standin
