#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace Trevik::Kelvor {

// Stands in for the scrolling track until the track panels exist: moves its scenery pieces toward -x at
// the run's speed, wraps them around in front of the runner, and advances the route gauge's distance.
class PreviewTrack : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> pieces;
    float wrapBehind = -30;  // a piece behind this x jumps ahead by `length`
    float length = 112;

    void Update() override;
};

}  // namespace Trevik::Kelvor
