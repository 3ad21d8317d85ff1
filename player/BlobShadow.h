#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace Trevik::Kelvor {

// The dark, see-through disc on the ground below a runner, which shrinks as the runner rises: from the
// chase camera it is what makes a jump read as a jump. It looks for the "Ground" layer straight below and
// hides while there is none within reach.
class BlobShadow : public engine::Component {
public:
    // The disc's size on the ground at height 0 (x along the track, z across it).
    engine::Vec3 FootprintScale{2.8f, 1, 1.5f};
    float RayLength = 30;
    // Height at which the disc has shrunk to MinimumScale.
    float FadeHeight = 4;
    float MinimumScale = 0.35f;
    // Above the ground, so the disc never fights with it in the depth buffer.
    float Lift = 0.03f;

    engine::Ref<engine::GameObject> _disc;

    void Awake() override;
    void LateUpdate() override;

    // The disc's scale factor at `height` above the ground: 1 on it, MinimumScale from FadeHeight up.
    float ScaleAt(float height) const;

    // The soft disc (diameter 1, flat, facing up) and its see-through dark material, shared by every
    // shadow disc of the run so that they draw together.
    static std::shared_ptr<engine::Mesh> DiscMesh();
    static std::shared_ptr<engine::Material> DiscMaterial();
};

}  // namespace Trevik::Kelvor
