// The stack protector's canary and failure routines, in place of libssp's.
//
// libssp seeds the canary in a static constructor through CryptAcquireContext, which loads the
// cryptographic provider's DLL before wWinMain has narrowed the DLL search to the system folder.
// This seed loads nothing: the processor's random-number instruction where it has one, mixed with
// values that differ from run to run (counters, time, ids, the place ASLR gave the stack), as
// MSVC's own cookie is made. A failed check ends the process with the system's fail-fast, which
// no handler in the process can intercept.
//
// This file is compiled without the protector: the seed is written while no protected frame is
// live, by a constructor that runs before every other one of the program.
#include <windows.h>
#include <cpuid.h>
#include <immintrin.h>

#include <cstdint>

namespace {

[[noreturn]] void fail_fast(unsigned code) {
    // __fastfail: "int 0x29" with the code in rcx (Windows 8 and later).
    asm volatile("int $0x29" : : "c"(static_cast<std::uint64_t>(code)) : "memory");
    __builtin_unreachable();
}

// splitmix64's finaliser: every bit of the input reaches every bit of the result.
std::uint64_t mix(std::uint64_t value) {
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9u;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebu;
    return value ^ (value >> 31);
}

__attribute__((target("rdrnd"))) bool rdrand(unsigned long long* value) { return _rdrand64_step(value) != 0; }

// RDRAND's output, or 0 where the processor lacks it or keeps failing (it may, briefly, under load).
std::uint64_t hardware_random() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_RDRND)) return 0;
    unsigned long long value = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (rdrand(&value)) return value;
    }
    return 0;
}

std::uint64_t pack(std::uint32_t high, std::uint32_t low) { return std::uint64_t{high} << 32 | low; }

}  // namespace

extern "C" {

std::uintptr_t __stack_chk_guard = 0;

[[noreturn]] void __stack_chk_fail() { fail_fast(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE); }

// Called by the _FORTIFY_SOURCE checks when a copy would overrun its buffer.
[[noreturn]] void __chk_fail() { fail_fast(FAST_FAIL_RANGE_CHECK_FAILURE); }

}  // extern "C"

namespace {

__attribute__((constructor(101))) void seed_stack_guard() {
    // Unchecked: a source that fails adds nothing, and the others still vary the seed.
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    std::uint64_t seed = mix(hardware_random() ^ static_cast<std::uint64_t>(counter.QuadPart));
    seed = mix(seed ^ pack(now.dwHighDateTime, now.dwLowDateTime));
    seed = mix(seed ^ pack(GetCurrentProcessId(), GetCurrentThreadId()));
    seed = mix(seed ^ reinterpret_cast<std::uintptr_t>(&seed));
    // A zero low byte stops a runaway string copy or read at the canary, as glibc's does.
    __stack_chk_guard = seed & ~std::uint64_t{0xff};
}

}  // namespace
