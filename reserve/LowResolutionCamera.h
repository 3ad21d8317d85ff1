#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class CommandBuffer;
class RenderTexture;
}  // namespace engine

namespace MyGame {

// Draws its camera into a texture of RESOLUTION x weight pixels and has a sub-camera copy that texture to
// the screen after everything else: fewer pixels shaded, a chunkier picture. Changing the weight remakes the
// texture.
class LowResolutionCamera : public engine::Component {
public:
    engine::Vec2 RESOLUTION{1080, 1920};
    float _resolutionWeight = 1;

    float _currentResolutionWeight = 1;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Camera> _subCamera;

    void Start() override;
    void Update() override;
    void SetResolution(float weight);

private:
    std::shared_ptr<engine::CommandBuffer> copy_;
};

}  // namespace MyGame
