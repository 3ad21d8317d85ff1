#include "bench/Allocations.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own allocator, under the names it keeps for programs that put their own malloc in front of it.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long> gAllocations{0};
thread_local long tAllocations = 0;

// Splitting state of the calling thread; `inside` keeps the stack walk's own allocations (the unwinder's
// first use) out of the figures.
thread_local bool tSplitting = false;
thread_local bool tInside = false;
thread_local bench::AllocationSplit tSplit;
bool gTrace = false;
bool gTraceAll = false;

enum class Owner { Ours, Driver, Other, Runtime };

bool Contains(const char* s, const char* part) { return s && std::strstr(s, part) != nullptr; }

// The base of this program's own image, to tell its code from any shared library's.
const void* ProgramBase() {
    static const void* base = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<void*>(&ProgramBase), &info) ? info.dli_fbase : nullptr;
    }();
    return base;
}

Owner OwnerOf(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info)) return Owner::Driver;  // JIT code has no module: only the driver makes it
    if (info.dli_fbase == ProgramBase()) {
        // The C++ library's templates made in this program (std::string's reserve, say) are exported from
        // it, and a library that calls them (LLVM, for the driver) lands here: they are the runtime's.
        const char* n = info.dli_sname;
        for (const char* prefix : {"_ZNSt", "_ZNKSt", "_ZSt", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx"})
            if (n && std::strncmp(n, prefix, std::strlen(prefix)) == 0) return Owner::Runtime;
        return Owner::Ours;
    }
    const char* f = info.dli_fname;
    if (Contains(f, "libstdc++") || Contains(f, "libc.so") || Contains(f, "libgcc_s") || Contains(f, "libm.so"))
        return Owner::Runtime;
    if (Contains(f, "LLVM") || Contains(f, "gallium") || Contains(f, "_dri") || Contains(f, "mesa") ||
        Contains(f, "libGL") || Contains(f, "libEGL") || Contains(f, "glapi") || Contains(f, "swrast") ||
        Contains(f, "libdrm"))
        return Owner::Driver;
    return Owner::Other;
}

// Whether `address` lies in one of the allocation functions above (named in the dynamic symbol table, as
// every program that replaces them must export them).
bool InAllocator(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_sname) return false;
    const char* n = info.dli_sname;
    return std::strcmp(n, "malloc") == 0 || std::strcmp(n, "calloc") == 0 || std::strcmp(n, "realloc") == 0 ||
           std::strncmp(n, "_Znwm", 5) == 0 || std::strncmp(n, "_Znam", 5) == 0;
}

void Split(bool fromC) {
    void* frames[48];
    const int n = backtrace(frames, 48);
    // The first frames are this function and the allocation function that called it (operator new, malloc,
    // or operator new[] through operator new): the first caller after them outside the runtimes owns the
    // allocation. A stack that never leaves them (a runtime's own thread) counts as other.
    int first = 1;
    for (int i = 0; i < n && i < 6; ++i)
        if (InAllocator(frames[i])) first = i + 1;
    Owner owner = Owner::Other;
    for (int i = first; i < n; ++i) {
        const Owner o = OwnerOf(frames[i]);
        if (o == Owner::Runtime) continue;
        owner = o;
        break;
    }
    bench::AllocationSplit::Owners& to = fromC ? tSplit.c : tSplit.cxx;
    switch (owner) {
        case Owner::Ours: ++to.ours; break;
        case Owner::Driver: ++to.driver; break;
        default: ++to.other; break;
    }
    if (gTrace && (owner == Owner::Ours || gTraceAll)) {
        static const char kHead[] = "== allocation:\n";
        static const char kHeadC[] = "== allocation (malloc):\n";
        if (fromC)
            (void)!::write(2, kHeadC, sizeof kHeadC - 1);
        else
            (void)!::write(2, kHead, sizeof kHead - 1);
        backtrace_symbols_fd(frames + first, n - first, 2);
    }
}

void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    ++tAllocations;
    if (tSplitting && !tInside) {
        tInside = true;
        Split(false);
        tInside = false;
    }
}

// C code's allocations (Mesa, SDL2, SQLite, OpenSSL): split only, never in the operator new figures.
void CountC() {
    if (tSplitting && !tInside) {
        tInside = true;
        Split(true);
        tInside = false;
    }
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
    CountC();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    CountC();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    CountC();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t n) {
    Count();
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }

namespace bench {

long ProcessAllocations() { return gAllocations.load(std::memory_order_relaxed); }
long ThreadAllocations() { return tAllocations; }

void BeginSplit() {
    static const bool warm = [] {
        // The unwinder loads itself on its first walk, which allocates: do that outside any frame.
        void* frames[4];
        backtrace(frames, 4);
        ProgramBase();
        return true;
    }();
    (void)warm;
    tSplit = {};
    tSplitting = true;
}

AllocationSplit EndSplit() {
    tSplitting = false;
    return tSplit;
}

void TraceOursFromEnvironment() {
    const char* e = std::getenv("SD_BENCH_ALLOC_TRACE");
    gTrace = e != nullptr;
    gTraceAll = e && std::strcmp(e, "all") == 0;
}

void TraceFrame(int frame) {
    if (!gTrace) return;
    char line[32];
    const int n = std::snprintf(line, sizeof line, "== frame %d\n", frame);
    if (n > 0) (void)!::write(2, line, static_cast<size_t>(n));
}

}  // namespace bench
