// Owners for the Windows handles, memory blocks and COM pointers that the test tools use:
// each closes or releases what it holds when it goes out of scope, can be moved, never copied.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace standin {

template <class Traits>
class UniqueResource {
public:
    using Value = typename Traits::Value;

    UniqueResource() = default;
    explicit UniqueResource(Value value) : value_(value) {}
    UniqueResource(UniqueResource&& other) noexcept : value_(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    ~UniqueResource() { reset(); }

    Value get() const { return value_; }
    explicit operator bool() const { return value_ != Traits::empty(); }
    [[nodiscard]] Value release() { return std::exchange(value_, Traits::empty()); }

    // Closing keeps the last-error value, so a caller can still read why a call failed.
    void reset(Value value = Traits::empty()) {
        if (*this) {
            DWORD last_error = ::GetLastError();
            Traits::close(value_);
            ::SetLastError(last_error);
        }
        value_ = value;
    }

    // For functions that hand a new value back through a pointer.
    Value* out() {
        reset();
        return &value_;
    }

private:
    Value value_ = Traits::empty();
};

// OpenProcess and most other calls fail with a null handle.
struct HandleTraits {
    using Value = HANDLE;
    static Value empty() { return nullptr; }
    static void close(Value value) { ::CloseHandle(value); }
};
using UniqueHandle = UniqueResource<HandleTraits>;

// CreateToolhelp32Snapshot, like CreateFileW, fails with INVALID_HANDLE_VALUE.
struct InvalidHandleTraits {
    using Value = HANDLE;
    static Value empty() { return INVALID_HANDLE_VALUE; }
    static void close(Value value) { ::CloseHandle(value); }
};
using UniqueSnapshot = UniqueResource<InvalidHandleTraits>;

// The argument array of CommandLineToArgvW, one LocalAlloc block.
struct LocalArgvTraits {
    using Value = wchar_t**;
    static Value empty() { return nullptr; }
    static void close(Value value) { ::LocalFree(value); }
};
using UniqueLocalArgv = UniqueResource<LocalArgvTraits>;

// Strings that the shell allocates with CoTaskMemAlloc, such as SHGetKnownFolderPath's.
struct CoTaskStringTraits {
    using Value = wchar_t*;
    static Value empty() { return nullptr; }
    static void close(Value value) { ::CoTaskMemFree(value); }
};
using UniqueCoTaskString = UniqueResource<CoTaskStringTraits>;

// One reference to a COM object.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }

    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    void reset() {
        if (pointer_) std::exchange(pointer_, nullptr)->Release();
    }

    // For CoCreateInstance and QueryInterface, which return the new reference as void**.
    void** out() {
        reset();
        return reinterpret_cast<void**>(&pointer_);
    }

private:
    Interface* pointer_ = nullptr;
};

// COM for the calling thread, for as long as the object lives.
class ComApartment {
public:
    ComApartment() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }

    HRESULT result() const { return result_; }

private:
    HRESULT result_;
};

}  // namespace standin
