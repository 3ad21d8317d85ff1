#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace scenes::line {

// Turns its object about a local axis: coins spin, rolling rocks roll, storms whirl. Cosmetic only.
class Spin : public engine::Component {
public:
    engine::Vec3 axis{0, 1, 0};
    float degreesPerSecond = 180;

    void Update() override;
};

}  // namespace scenes::line
