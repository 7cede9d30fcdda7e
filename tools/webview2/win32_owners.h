// Move-only owners for the Win32 handles of the shell (registry keys, loaded modules, files).
// The empty value is part of each type; closing keeps the caller's last-error value intact.
#pragma once

#include <windows.h>

#include <utility>

template <class Traits>
class unique_owner {
public:
    using handle_type = typename Traits::handle_type;

    unique_owner() noexcept = default;
    explicit unique_owner(handle_type handle) noexcept : handle_(handle) {}
    unique_owner(unique_owner&& other) noexcept : handle_(other.release()) {}
    unique_owner& operator=(unique_owner&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    unique_owner(const unique_owner&) = delete;
    unique_owner& operator=(const unique_owner&) = delete;
    ~unique_owner() { reset(); }

    void reset(handle_type handle = Traits::empty()) noexcept {
        if (handle_ != Traits::empty()) {
            const DWORD last_error = GetLastError();
            Traits::close(handle_);
            SetLastError(last_error);
        }
        handle_ = handle;
    }

    [[nodiscard]] handle_type release() noexcept { return std::exchange(handle_, Traits::empty()); }
    [[nodiscard]] handle_type get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::empty(); }

    // For out parameters: closes the current handle and lets the callee store a new one.
    [[nodiscard]] handle_type* put() noexcept {
        reset();
        return &handle_;
    }

private:
    handle_type handle_ = Traits::empty();
};

struct hkey_traits {
    using handle_type = HKEY;
    static HKEY empty() noexcept { return nullptr; }
    static void close(HKEY key) noexcept { RegCloseKey(key); }
};

struct hmodule_traits {
    using handle_type = HMODULE;
    static HMODULE empty() noexcept { return nullptr; }
    static void close(HMODULE module) noexcept { FreeLibrary(module); }
};

// Most handle-returning calls (CreateProcessW, OpenProcess) fail with null.
struct handle_traits {
    using handle_type = HANDLE;
    static HANDLE empty() noexcept { return nullptr; }
    static void close(HANDLE handle) noexcept { CloseHandle(handle); }
};

// CreateFileW fails with INVALID_HANDLE_VALUE, not null.
struct file_traits {
    using handle_type = HANDLE;
    static HANDLE empty() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE file) noexcept { CloseHandle(file); }
};

using unique_hkey = unique_owner<hkey_traits>;
using unique_hmodule = unique_owner<hmodule_traits>;
using unique_handle = unique_owner<handle_traits>;
using unique_file = unique_owner<file_traits>;
