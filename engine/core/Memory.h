#pragma once

namespace engine {

// Hands the allocator's free pages back to the system. Hours of play free and allocate again far more
// than they keep (a scene's objects, the GL driver's per-frame buffers), and the C library gives back
// only what lies at the top of its heap: without this the resident size creeps up towards every peak
// the heap ever had, in holes nobody uses. It walks the heap (a few milliseconds), so it is called where
// the game stops anyway: a scene load, an end-of-run screen. Nothing where the library has no such call.
void ReturnFreeMemory();

}  // namespace engine
