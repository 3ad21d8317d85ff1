// Counting allocations replaces the global allocator with malloc and free, which GCC's new/delete
// matching check takes for a mismatch wherever it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <unistd.h>
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Constant-initialised, so operator new can read it even when another file's static initialiser
// allocates before main.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

std::atomic<bool> gOursOnly{false};
thread_local bool tWalking = false;

// Whether the GL driver (Mesa, its LLVM, the GL loaders) is among the callers.
bool FromDriver() {
    void* frames[64];
    const int n = backtrace(frames, 64);
    for (int i = 0; i < n; ++i) {
        Dl_info info{};
        if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
        const char* f = info.dli_fname;
        for (const char* part : {"_dri", "gallium", "LLVM", "libGL", "libEGL", "glapi"})
            if (std::strstr(f, part)) return true;
    }
    return false;
}

void Count() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    if (gOursOnly.load(std::memory_order_relaxed)) {
        if (tWalking) return;  // the walk's own
        tWalking = true;
        const bool driver = FromDriver();
        tWalking = false;
        if (driver) return;
    }
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // SD_TEST_ALLOC_TRACE=1: where each counted one comes from.
    static const bool trace = std::getenv("SD_TEST_ALLOC_TRACE") != nullptr;
    if (trace && !tWalking) {
        tWalking = true;
        void* frames[24];
        const int n = backtrace(frames, 24);
        backtrace_symbols_fd(frames, n, 2);
        (void)!write(2, "--\n", 3);
        tWalking = false;
    }
}
}  // namespace

namespace desktoptest::allocations {
void Start() {
    gOursOnly = false;
    gAllocations = 0;
    gCounting = true;
}
void StartOurs() {
    static const bool warm = [] {
        void* frames[4];
        backtrace(frames, 4);  // the unwinder loads itself on its first walk
        return true;
    }();
    (void)warm;
    gOursOnly = true;
    gAllocations = 0;
    gCounting = true;
}
long Stop() {
    gCounting = false;
    return gAllocations.load();
}
}  // namespace desktoptest::allocations

void* operator new(std::size_t n) {
    Count();
    // malloc(0) may return null, which would be thrown as bad_alloc, so a request for 0 bytes
    // takes 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards without calling Count itself, so an array allocation counts once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
// The size is ignored, as free needs only the pointer.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
