#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Trevik::Kelvor {

// When enabled, moves its object onto the "Ground" collider found straight above it (flat physics).
class RepositionOnStart2D : public engine::Component {
public:
    engine::Vec3 PositionOffset{};
    float RaycastLength = 20;

    void OnEnable() override;
    void Reposition(engine::Vec3 origin);
};

}  // namespace Trevik::Kelvor
