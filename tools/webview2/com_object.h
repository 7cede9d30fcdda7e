// Reference counting and QueryInterface for the stand-in's COM objects, and the count of live
// objects that DllCanUnloadNow reports.
#pragma once

#include <unknwn.h>

#include <atomic>

// COM objects and UI-thread queues of this library alive right now; the library must stay
// loaded while any is.
inline std::atomic<long> live_standin_objects{0};

// Implements Interface (and the interfaces it derives from, listed as Bases) on one vtable.
template <class Interface, class... Bases>
class ComObject : public Interface {
public:
    ComObject() { ++live_standin_objects; }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() { --live_standin_objects; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface) || ((iid == __uuidof(Bases)) || ...)) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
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

private:
    std::atomic<ULONG> references_{1};
};

// Writes a value through an out parameter; E_POINTER when there is none.
template <class Out, class Value>
HRESULT write_out(Out* out, Value value) {
    if (!out) return E_POINTER;
    *out = static_cast<Out>(value);
    return S_OK;
}
