#pragma once

namespace bench {

// Every draw call this process has handed to the GL library so far (the scene, the sky, the UI, blits drawn
// as triangles: whatever reaches the driver), counted at the library's entry points. 0 without a window.
long GlDrawCalls();

}  // namespace bench
