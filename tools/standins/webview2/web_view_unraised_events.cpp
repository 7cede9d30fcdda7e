// The web view's events that the stand-in never raises: a host may register for them, as with
// the runtime, and hears nothing.
#include "web_view.h"

#include "event_handlers.h"

namespace gloamrift::standin {

// The handler and token go straight to accept_unraised_event, and WebView has no EventHandlers
// member for this event, so a later raise has no list to walk. An event that is to be raised needs
// such a member, as navigation_starting_ is, and a raise call among the page event methods.
HRESULT WebView::add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler, EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

// With no list to search, the token goes unread: one that was never issued, or was removed before,
// also gives S_OK.
HRESULT WebView::remove_ContentLoading(EventRegistrationToken) { return S_OK; }

// source_ still follows the page, in on_frame_navigated and for Page.navigatedWithinDocument, but
// handlers registered here are not told.
HRESULT WebView::add_SourceChanged(ICoreWebView2SourceChangedEventHandler* handler, EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_SourceChanged(EventRegistrationToken) { return S_OK; }

HRESULT WebView::add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler* handler, EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_HistoryChanged(EventRegistrationToken) { return S_OK; }

// Takes the same handler type as NavigationStarting, but must stay out of navigation_starting_:
// that list is raised for the main frame, and on_started_navigating returns early for any other
// frame id.
HRESULT WebView::add_FrameNavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                             EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_FrameNavigationStarting(EventRegistrationToken) { return S_OK; }

// A handler added to navigation_completed_ instead would hear the main frame's results, since
// complete_navigation reports the one pending main-frame navigation.
HRESULT WebView::add_FrameNavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                              EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_FrameNavigationCompleted(EventRegistrationToken) { return S_OK; }

HRESULT WebView::add_ScriptDialogOpening(ICoreWebView2ScriptDialogOpeningEventHandler* handler,
                                         EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_ScriptDialogOpening(EventRegistrationToken) { return S_OK; }

// No arguments object is built for a permission request, so a decision coded in the handler takes
// no effect.
HRESULT WebView::add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* handler,
                                         EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_PermissionRequested(EventRegistrationToken) { return S_OK; }

HRESULT WebView::add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler, EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_ProcessFailed(EventRegistrationToken) { return S_OK; }

// on_page_event has no branch for a title change, so a host can't learn the title by waiting here.
HRESULT WebView::add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler* handler,
                                          EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_DocumentTitleChanged(EventRegistrationToken) { return S_OK; }

HRESULT WebView::add_ContainsFullScreenElementChanged(
    ICoreWebView2ContainsFullScreenElementChangedEventHandler* handler, EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_ContainsFullScreenElementChanged(EventRegistrationToken) { return S_OK; }

HRESULT WebView::add_WindowCloseRequested(ICoreWebView2WindowCloseRequestedEventHandler* handler,
                                          EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT WebView::remove_WindowCloseRequested(EventRegistrationToken) { return S_OK; }

}  // namespace gloamrift::standin
