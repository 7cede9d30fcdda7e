// ICoreWebView2Controller2: the window side of a web view. There is no window to show under
// Wine; bounds become the headless page's viewport, the background colour its default
// background, and Close closes the page. MoveFocus and NotifyParentWindowPositionChanged have
// nothing to act on; they are recorded ("controller_call": method, reason) for the tests.
#pragma once

#include "core/win32/com_ptr.h"
#include "shell/webview2/api.h"
#include "standin_object.h"
#include "web_view.h"

namespace gloamrift::standin {

class Controller final : public StandinObject<ICoreWebView2Controller2> {
public:
    Controller(com_ptr<WebView> web_view, HWND parent, const RECT& bounds);

    HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) override;
    HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
    HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) override;
    HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
    HRESULT STDMETHODCALLTYPE get_ZoomFactor(double* zoom) override;
    HRESULT STDMETHODCALLTYPE put_ZoomFactor(double zoom) override;
    HRESULT STDMETHODCALLTYPE add_ZoomFactorChanged(ICoreWebView2ZoomFactorChangedEventHandler* handler,
                                                    EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_ZoomFactorChanged(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE SetBoundsAndZoomFactor(RECT bounds, double zoom) override;
    HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
    HRESULT STDMETHODCALLTYPE add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler* handler,
                                                     EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_MoveFocusRequested(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_GotFocus(ICoreWebView2FocusChangedEventHandler* handler,
                                           EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_GotFocus(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_LostFocus(ICoreWebView2FocusChangedEventHandler* handler,
                                            EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_LostFocus(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                                                        EventRegistrationToken* token) override;
    HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken token) override;
    HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* parent) override;
    HRESULT STDMETHODCALLTYPE put_ParentWindow(HWND parent) override;
    HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** web_view) override;
    HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) override;
    HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override;

private:
    // As WebView::usable().
    [[nodiscard]] HRESULT usable() const;

    com_ptr<WebView> web_view_;
    DWORD ui_thread_id_ = GetCurrentThreadId();
    HWND parent_;
    RECT bounds_;
    BOOL visible_ = TRUE;
    double zoom_ = 1.0;
    COREWEBVIEW2_COLOR background_{255, 255, 255, 255};
    bool closed_ = false;
};

// The parent window's DPI scale (1.0 at 96 DPI).
[[nodiscard]] double window_scale(HWND window);

}  // namespace gloamrift::standin
