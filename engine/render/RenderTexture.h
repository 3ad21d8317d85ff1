#pragma once
#include "engine/render/Texture.h"

namespace engine {

// An off-screen target a camera draws into. Only its description lives here; the backend makes the GPU
// side when the texture is first used (or on Create) and frees it when it is released or destroyed.
class RenderTexture : public Texture {
public:
    // `depth`: depth-buffer bits (0, 16 or 24).
    RenderTexture(int width, int height, int depth = 24);

    int depth() const { return depth_; }
    bool useMipMap = false;
    int antiAliasing = 1;

    // Marks the texture as wanted on the GPU. A texture in use by a camera counts as created.
    bool Create();
    // Frees the GPU side; the description stays, and using the texture again makes it anew.
    void Release();
    bool IsCreated() const { return created_; }
    // How many times Release ran (a backend drops its copy when this moves).
    int releaseCount() const { return releases_; }

private:
    int depth_;
    bool created_ = false;
    int releases_ = 0;
};

}  // namespace engine
