// com_ptr<T>: owns one COM reference, so that no code above it calls AddRef or Release.
#pragma once

#include <unknwn.h>

#include <utility>

namespace gloamrift {

template <class T>
class com_ptr {
public:
    com_ptr() noexcept = default;
    com_ptr(std::nullptr_t) noexcept {}

    // Takes a reference of its own; the caller keeps theirs.
    explicit com_ptr(T* pointer) noexcept : pointer_(pointer) {
        if (pointer_) pointer_->AddRef();
    }

    com_ptr(const com_ptr& other) noexcept : com_ptr(other.pointer_) {}
    com_ptr(com_ptr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}

    com_ptr& operator=(com_ptr other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }

    ~com_ptr() { reset(); }

    // Adopts a reference that the caller already owns (a fresh object, an out parameter).
    [[nodiscard]] static com_ptr attach(T* pointer) noexcept {
        com_ptr owner;
        owner.pointer_ = pointer;
        return owner;
    }

    // Gives up the reference without releasing it, e.g. to return it through T**.
    [[nodiscard]] T* detach() noexcept { return std::exchange(pointer_, nullptr); }

    void reset() noexcept {
        if (T* old = std::exchange(pointer_, nullptr)) old->Release();
    }

    // For out parameters: drops the current reference and lets the callee store a new one.
    [[nodiscard]] T** put() noexcept {
        reset();
        return &pointer_;
    }

    // Writes a new reference to an out parameter; E_POINTER when there is none to write to.
    HRESULT copy_to(T** out) const noexcept {
        if (!out) return E_POINTER;
        *out = com_ptr(*this).detach();
        return S_OK;
    }

    // QueryInterface for U; empty when the object does not offer it.
    template <class U>
    [[nodiscard]] com_ptr<U> query() const noexcept {
        com_ptr<U> result;
        if (pointer_) pointer_->QueryInterface(__uuidof(U), reinterpret_cast<void**>(result.put()));
        return result;
    }

    [[nodiscard]] T* get() const noexcept { return pointer_; }
    T* operator->() const noexcept { return pointer_; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }

private:
    T* pointer_ = nullptr;
};

}  // namespace gloamrift
