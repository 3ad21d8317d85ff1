#pragma once
#include "engine/core/Component.h"

namespace engine {
class Renderer;
}

namespace Trevik::Kelvor {

// Lets water flow faster as the run speeds up: "_FlowSpeedY" of its surface's material goes from
// MinimumWaterSpeed at the run's initial speed to MaximumWaterSpeed at its speed cap, and beyond.
class WaterSpeed : public engine::Component {
public:
    float MinimumWaterSpeed = 0;
    float MaximumWaterSpeed = 0;

    float _minLevelSpeed = 0, _maxLevelSpeed = 0, _levelSpeed = 0, _newSpeed = 0;

    void Start() override;
    void Update() override;

private:
    engine::Renderer* _renderer = nullptr;
};

}  // namespace Trevik::Kelvor
