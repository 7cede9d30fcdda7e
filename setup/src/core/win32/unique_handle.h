// Owners for Windows handles, in the manner of WIL's unique_any: movable, not copyable,
// closed on every path. The invalid value is part of the type, because CreateFileW fails
// with INVALID_HANDLE_VALUE while most other calls fail with null.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace gloamrift {

template <typename Handle, auto Close, auto Invalid>
class unique_any {
public:
    unique_any() = default;
    explicit unique_any(Handle handle) : handle_(handle) {}
    unique_any(unique_any&& other) noexcept : handle_(other.release()) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;
    ~unique_any() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle(Invalid); }

    // Closes the current handle, keeping the caller's last-error value intact.
    void reset(Handle handle = Handle(Invalid)) {
        if (*this) {
            const DWORD last_error = GetLastError();
            Close(handle_);
            SetLastError(last_error);
        }
        handle_ = handle;
    }
    [[nodiscard]] Handle release() { return std::exchange(handle_, Handle(Invalid)); }
    // For APIs that return a handle through an out parameter.
    Handle* put() {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Handle(Invalid);
};

// What closing returns is dropped: an owner closes as it goes, with no one to report to and nothing to retry.
namespace handle_close {
inline void close_handle(HANDLE h) { CloseHandle(h); }
inline void close_key(HKEY k) { RegCloseKey(k); }
inline void free_library(HMODULE m) { FreeLibrary(m); }
inline void local_free(HLOCAL p) { LocalFree(p); }
inline void find_close(HANDLE h) { FindClose(h); }
inline void co_task_mem_free(void* p) { CoTaskMemFree(p); }
inline void free_environment_strings(wchar_t* p) { FreeEnvironmentStringsW(p); }
}  // namespace handle_close

using unique_handle = unique_any<HANDLE, handle_close::close_handle, nullptr>;
using unique_hfile = unique_any<HANDLE, handle_close::close_handle, -1>;
using unique_hkey = unique_any<HKEY, handle_close::close_key, nullptr>;
using unique_hmodule = unique_any<HMODULE, handle_close::free_library, nullptr>;
using unique_hfind = unique_any<HANDLE, handle_close::find_close, -1>;

// Memory that a system call allocated with LocalAlloc (CommandLineToArgvW's array,
// FormatMessageW's buffer), typed as the call returns it.
template <typename T>
using unique_local_ptr = unique_any<T*, handle_close::local_free, nullptr>;

// Memory handed over through CoTaskMemAlloc (strings that COM and the shell return).
template <typename T>
using unique_cotaskmem_ptr = unique_any<T*, handle_close::co_task_mem_free, nullptr>;
using unique_cotaskmem_string = unique_cotaskmem_ptr<wchar_t>;

// The environment block that GetEnvironmentStringsW hands out.
using unique_environment_strings = unique_any<wchar_t*, handle_close::free_environment_strings, nullptr>;

}  // namespace gloamrift
