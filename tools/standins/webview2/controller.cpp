#include "controller.h"

#include "core/win32/out_param.h"
#include "event_handlers.h"
#include "standin_log.h"

namespace gloamrift::standin {

double window_scale(HWND window) {
    const UINT dpi = window ? GetDpiForWindow(window) : 0;
    return dpi ? dpi / 96.0 : 1.0;
}

Controller::Controller(com_ptr<WebView> web_view, HWND parent, const RECT& bounds)
    : web_view_(std::move(web_view)), parent_(parent), bounds_(bounds) {}

HRESULT Controller::usable() const {
    if (GetCurrentThreadId() != ui_thread_id_) return RPC_E_WRONG_THREAD;
    return closed_ ? HRESULT_FROM_WIN32(ERROR_INVALID_STATE) : S_OK;
}

HRESULT Controller::get_IsVisible(BOOL* visible) { return write_out(visible, visible_); }

HRESULT Controller::put_IsVisible(BOOL visible) {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    visible_ = visible;
    return S_OK;
}

HRESULT Controller::get_Bounds(RECT* bounds) { return write_out(bounds, bounds_); }

HRESULT Controller::put_Bounds(RECT bounds) {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    bounds_ = bounds;
    web_view_->set_bounds(bounds_, window_scale(parent_));
    return S_OK;
}

HRESULT Controller::get_ZoomFactor(double* zoom) { return write_out(zoom, zoom_); }

HRESULT Controller::put_ZoomFactor(double zoom) {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    if (!(zoom > 0)) return E_INVALIDARG;
    zoom_ = zoom;
    return S_OK;
}

HRESULT Controller::add_ZoomFactorChanged(ICoreWebView2ZoomFactorChangedEventHandler* handler,
                                          EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT Controller::remove_ZoomFactorChanged(EventRegistrationToken) { return S_OK; }

HRESULT Controller::SetBoundsAndZoomFactor(RECT bounds, double zoom) {
    if (const HRESULT result = put_ZoomFactor(zoom); FAILED(result)) return result;
    return put_Bounds(bounds);
}

HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    log_record({{"event", "controller_call"}, {"method", "MoveFocus"}, {"reason", static_cast<int>(reason)}});
    return S_OK;
}

HRESULT Controller::add_MoveFocusRequested(ICoreWebView2MoveFocusRequestedEventHandler* handler,
                                           EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT Controller::remove_MoveFocusRequested(EventRegistrationToken) { return S_OK; }

HRESULT Controller::add_GotFocus(ICoreWebView2FocusChangedEventHandler* handler, EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT Controller::remove_GotFocus(EventRegistrationToken) { return S_OK; }

HRESULT Controller::add_LostFocus(ICoreWebView2FocusChangedEventHandler* handler, EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT Controller::remove_LostFocus(EventRegistrationToken) { return S_OK; }

HRESULT Controller::add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                                              EventRegistrationToken* token) {
    return accept_unraised_event(handler, token);
}

HRESULT Controller::remove_AcceleratorKeyPressed(EventRegistrationToken) { return S_OK; }

HRESULT Controller::get_ParentWindow(HWND* parent) { return write_out(parent, parent_); }

HRESULT Controller::put_ParentWindow(HWND parent) {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    parent_ = parent;
    return S_OK;
}

HRESULT Controller::NotifyParentWindowPositionChanged() {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    log_record({{"event", "controller_call"}, {"method", "NotifyParentWindowPositionChanged"}});
    return S_OK;
}

HRESULT Controller::Close() {
    if (GetCurrentThreadId() != ui_thread_id_) return RPC_E_WRONG_THREAD;
    if (!closed_) {
        closed_ = true;
        web_view_->close();
    }
    return S_OK;
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** web_view) {
    return com_ptr<ICoreWebView2>(web_view_.get()).copy_to(web_view);
}

HRESULT Controller::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* color) { return write_out(color, background_); }

HRESULT Controller::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) {
    if (const HRESULT state = usable(); FAILED(state)) return state;
    // As with the runtime: opaque or fully transparent, nothing in between.
    if (color.A != 0 && color.A != 255) return E_INVALIDARG;
    background_ = color;
    web_view_->set_background(color);
    return S_OK;
}

}  // namespace gloamrift::standin
