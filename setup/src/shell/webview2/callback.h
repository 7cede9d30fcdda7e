// make_callback<Handler>(lambda): a COM object implementing any WebView2 handler interface (one
// Invoke method at slot 3) by calling the lambda with Invoke's arguments.
//
//   auto on_created = make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
//       [&](HRESULT result, ICoreWebView2Controller* controller) { ...; return S_OK; });
//
// The lambda may return HRESULT or nothing (then Invoke answers S_OK). An exception escaping the
// lambda is turned into E_UNEXPECTED, because it must not unwind through the runtime's frames.
#pragma once

#include "core/win32/com_object.h"
#include "core/win32/com_ptr.h"

#include <new>
#include <type_traits>
#include <utility>

namespace gloamrift {

namespace webview2_callback_detail {
// x64 only: there STDMETHODCALLTYPE adds nothing to the method's type, so the pattern below
// matches every handler's Invoke.
template <class Interface, class Function, class Method = decltype(&Interface::Invoke)>
class Callback;

template <class Interface, class Function, class... Args>
class Callback<Interface, Function, HRESULT (Interface::*)(Args...)> final : public ComObject<Interface> {
public:
    explicit Callback(Function function) : function_(std::move(function)) {}

    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Function&, Args...>>) {
                function_(args...);
                return S_OK;
            } else {
                return function_(args...);
            }
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

private:
    Function function_;
};
}  // namespace webview2_callback_detail

// Empty only when memory runs out.
template <class Interface, class Function>
[[nodiscard]] com_ptr<Interface> make_callback(Function function) {
    using Object = webview2_callback_detail::Callback<Interface, std::decay_t<Function>>;
    return com_ptr<Interface>::attach(new (std::nothrow) Object(std::move(function)));
}

}  // namespace gloamrift
