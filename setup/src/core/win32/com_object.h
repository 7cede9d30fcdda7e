// ComObject<Interfaces...>: reference counting and QueryInterface for a class that implements
// COM interfaces, so that no class writes that boilerplate again.
//
//   class Options final : public ComObject<ICoreWebView2EnvironmentOptions, ICoreWebView2EnvironmentOptions2> {
//       // the interfaces' own methods only
//   };
//   com_ptr<ICoreWebView2EnvironmentOptions> options = com_ptr<...>::attach(new (std::nothrow) Options());
//
// Every interface listed is a base class of its own (one vtable each). QueryInterface answers
// IUnknown, each listed interface and each interface that a listed one extends, as named by
// com_parent below. A new object holds one reference, which its creator owns; the last
// Release deletes it.
#pragma once

#include <unknwn.h>

#include <atomic>
#include <type_traits>

namespace gloamrift {

// The interface that `Interface` extends, when that is not IUnknown itself. Specialised
// beside the declaration of an interface that extends another (ICoreWebView2Controller2
// extends ICoreWebView2Controller, say), so that QueryInterface answers for both.
template <class Interface>
struct com_parent {
    using type = IUnknown;
};

template <class First, class... Rest>
class ComObject : public First, public Rest... {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == __uuidof(IUnknown)) {
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        } else if (!(answer<First, First>(iid, object) || ... || answer<Rest, Rest>(iid, object))) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    // Whether `iid` names `Asked` or an interface it extends; the object is handed out through
    // the vtable of `Implemented`, the listed interface that `Asked` belongs to.
    template <class Implemented, class Asked>
    bool answer(REFIID iid, void** object) {
        if (iid == __uuidof(Asked)) {
            *object = static_cast<Asked*>(static_cast<Implemented*>(this));
            return true;
        }
        using Parent = typename com_parent<Asked>::type;
        if constexpr (std::is_same_v<Parent, IUnknown>) {
            return false;
        } else {
            return answer<Implemented, Parent>(iid, object);
        }
    }

    std::atomic<ULONG> references_{1};
};

}  // namespace gloamrift
