#pragma once
#include "engine/core/Component.h"

namespace scenes::line {

// Breathes its object's scale around 1: the star pulses. Cosmetic only.
class Pulse : public engine::Component {
public:
    float amount = 0.15f;
    float perSecond = 2;

    void Update() override;

private:
    float phase_ = 0;
};

}  // namespace scenes::line
