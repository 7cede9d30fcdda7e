// make_callback<Handler>(lambda): a COM object implementing any WebView2 handler interface (one
// Invoke method at slot 3) by calling the lambda with Invoke's arguments.
//
//   auto on_created = make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
//       [&](HRESULT result, ICoreWebView2Controller* controller) { ...; return S_OK; });
//
// The lambda may return HRESULT or nothing (then Invoke answers S_OK). An exception escaping the
// lambda is turned into E_UNEXPECTED, because it must not unwind through the runtime's frames.
#pragma once

#include "core/com_ptr.h"

#include <atomic>
#include <new>
#include <type_traits>
#include <utility>

namespace gloamrift {

namespace webview2_callback_detail {
// x64 only: there STDMETHODCALLTYPE adds nothing to the method's type, so the pattern below
// matches every handler's Invoke.
template <class Interface, class Function, class Method = decltype(&Interface::Invoke)>
class callback;

template <class Interface, class Function, class... Args>
class callback<Interface, Function, HRESULT (Interface::*)(Args...)> final : public Interface {
public:
    explicit callback(Function function) : function_(std::move(function)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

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
    std::atomic<ULONG> references_{1};
    Function function_;
};
}  // namespace webview2_callback_detail

// Empty only when memory runs out.
template <class Interface, class Function>
[[nodiscard]] com_ptr<Interface> make_callback(Function function) {
    using object = webview2_callback_detail::callback<Interface, std::decay_t<Function>>;
    return com_ptr<Interface>::attach(new (std::nothrow) object(std::move(function)));
}

}  // namespace gloamrift
