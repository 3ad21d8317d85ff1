// Counting allocations replaces the global allocator with malloc and free, which GCC's new/delete
// matching check takes for a mismatch wherever it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so operator new can read it even when another file's static initialiser
// allocates before main.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void Count() {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

namespace desktoptest::allocations {
void Start() {
    // Zeroed before counting is switched on; the other way round, an allocation from another
    // thread in between would be counted and then wiped.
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
