#pragma once

namespace bench {

// Heap allocations through operator new (the game's and the C++ libraries'), counted for the whole process
// and for the calling thread; C code's malloc is seen only by the split below. A frame's figure is the main thread's: the
// GL driver's worker threads allocate on their own schedule.
long ProcessAllocations();
long ThreadAllocations();

// Who asked for an allocation, by the module of the first caller outside the C and C++ runtimes: the game
// (this program), the GL driver (Mesa, its LLVM JIT and the GL/EGL loaders), or any other library (SDL2,
// X11, ...), for operator new and for malloc apart. Only the calling thread's allocations between Begin and
// End are split, so the walk up the stack costs nothing elsewhere. Aligned C allocations (memalign and the
// like) are not seen.
struct AllocationSplit {
    struct Owners {
        long ours = 0;
        long driver = 0;
        long other = 0;
    };
    Owners cxx;  // operator new
    Owners c;    // malloc, calloc and realloc (C code: the driver, SDL2, SQLite, OpenSSL)
};
void BeginSplit();
AllocationSplit EndSplit();

// With SD_BENCH_ALLOC_TRACE set in the environment, every allocation of ours inside a split is written to
// standard error with its backtrace (symbols without the heap), to find what allocates; with it set to
// "all", every allocation inside a split.
void TraceOursFromEnvironment();

// With tracing on, a line "== frame N" on standard error, so the backtraces after it can be told by frame.
void TraceFrame(int frame);

}  // namespace bench
