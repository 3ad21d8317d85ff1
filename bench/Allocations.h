#pragma once

namespace bench {

// Heap allocations through operator new (the game's and the C++ libraries'; C code's malloc is not seen),
// counted for the whole process and for the calling thread. A frame's figure is the main thread's: the
// GL driver's worker threads allocate on their own schedule.
long ProcessAllocations();
long ThreadAllocations();

}  // namespace bench
