#pragma once
#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace engine::desktop {

// The depth picture of a directional light: an orthographic view along the light that covers what the
// camera sees out to the shadow distance (and whatever stands between that and the light).
class GlShadowMap {
public:
    static constexpr int kLargest = 2048;

    // A map of `size` x `size` texels.
    explicit GlShadowMap(int size = kLargest);
    // The map for a picture of `width` x `height` pixels: about as many texels across as the picture has
    // pixels along its longer side (a power of two, 1024 at the least), and no more than kLargest. More
    // would only cost memory and the time to draw them.
    static int SizeFor(int width, int height);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Fits the light's view to `camera` out to `distance` and the `casters`. Returns the light's
    // view-projection (world to the map's clip space).
    Mat4 Fit(const Camera& camera, const Light& light, float distance, const std::vector<DrawItem>& casters);
    // Binds the map's framebuffer, cleared, with its viewport.
    void BeginPass();
    GLuint texture() const { return depth_; }
    int size() const { return size_; }
    // World units one texel of the map covers.
    float texelWorldSize() const { return texel_; }

private:
    GLuint fbo_ = 0;
    GLuint depth_ = 0;
    int size_ = kLargest;
    float texel_ = 0.05f;
};

}  // namespace engine::desktop
