#pragma once
#include <cstdint>

namespace engine {

// What one frame cost to draw. The backend fills it as it draws; RenderWorld::CountFrame() fills it
// without one (benchmarks, headless runs).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;         // every mesh-and-material draw, shadow passes included
    int shadowDrawCalls = 0;   // of which for shadow maps
    int64_t triangles = 0;
    int64_t vertices = 0;
    int materialChanges = 0;   // times the material differed from the draw before
    int commandBuffers = 0;    // command buffers run

    void Reset() { *this = RenderStats{}; }
};

}  // namespace engine
