#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class BoxCollider2D;
}

namespace Trevik::Kelvor {

// A shadow sprite kept on the flat (x-y) ground straight below its owner: hidden with no ground in reach,
// shifted sideways and shrunk the higher the owner is.
class Shadow : public engine::Component {
public:
    std::string ShadowTemplate;
    std::uint32_t GroundMask = 0;
    float _rayLength = 10;
    engine::Vec3 ShadowOffset{};
    float MaximumVerticalDistance = 10;
    float ShadowMaxHorizontalDistance = -3;

    engine::Ref<engine::GameObject> _shadow;
    engine::Ref<engine::BoxCollider2D> _boxCollider;
    engine::RaycastHit2D _hit;
    engine::Vec3 _initialScale{1, 1, 1};
    engine::Vec3 _shadowOffsetBasedOnHeight{};

    void Start() override;
    void Update() override;

private:
    void CastRay();
};

}  // namespace Trevik::Kelvor
