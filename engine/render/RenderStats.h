#pragma once
#include <cstdint>

namespace engine {

// What one frame cost to draw. The backend fills it as it draws; RenderWorld::CountFrame() fills it
// without one (benchmarks, headless runs), batching as the GL backend does.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;         // every mesh-and-material draw, shadow passes included
    int shadowDrawCalls = 0;   // of which for shadow maps
    int instancedDraws = 0;    // of which drew more than one instance (objects sharing mesh and material)
    int instances = 0;         // mesh pieces drawn, one per object and submesh however they were batched
    int64_t triangles = 0;     // every instance's
    int64_t vertices = 0;
    int materialChanges = 0;   // times the material differed from the draw before
    int commandBuffers = 0;    // command buffers run

    void Reset() { *this = RenderStats{}; }
};

}  // namespace engine
