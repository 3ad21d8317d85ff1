#pragma once
#include "player/PickableObject.h"

namespace Trevik::Kelvor {

// Multiplies the run's speed for a while. It stays where it is: every pass through it picks it again.
class SpeedBonus : public PickableObject {
public:
    float SpeedFactor = 2;
    float EffectDuration = 5;
    void ObjectPicked() override;
};

}  // namespace Trevik::Kelvor
