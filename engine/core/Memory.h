#pragma once

namespace engine {

// Hands the allocator's free pages back to the system. Hours of play free and allocate again far more
// than they keep (a scene's objects, the GL driver's per-frame buffers), and the C library gives back
// only what lies at the top of its heap: without this the resident size creeps up towards every peak
// the heap ever had, in holes nobody uses. It walks the heap (a few milliseconds), so it is called where
// the game stops anyway: a scene load, an end-of-run screen. Nothing where the library has no such call.
void ReturnFreeMemory();

// Called first thing in main. Blocks of 128 KiB and more get pages of their own, returned when freed.
// The C library would otherwise raise that bound to the largest block freed so far, after which the GL
// driver's large per-frame buffers come from the heap and leave it holed: a window run's heap grew from
// 43 to 65 MB in two minutes that way with the bound fixed at 31 to 34.
void SetUpAllocator();

}  // namespace engine
