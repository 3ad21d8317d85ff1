#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class RenderWorld;

// The platform side of drawing; headless runs have none. Once a frame, in the render phase, the world
// hands itself over: the backend draws every camera of RenderWorld::CamerasInRenderOrder, each with its
// BuildDrawList (and BuildShadowCasters when the main light casts shadows), runs the cameras' command
// buffers at their events, presents, and fills RenderWorld::stats().
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view name() const = 0;
    virtual void Render(RenderWorld& world) = 0;

    // The last presented frame as RGBA8, top row first; false when the backend cannot read it back.
    virtual bool ReadScreen(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) { return false; }
};

}  // namespace engine
