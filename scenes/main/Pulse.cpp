/*
 * Turns elapsed time into a sine wave and overwrites the object's whole local scale with it on
 * every update.
 */
#include "scenes/main/Pulse.h"

#include <cmath>

#include "engine/core/Core.h"

namespace scenes::line {

void Pulse::Update() {
    phase_ += engine::Time::deltaTime * perSecond * 2 * engine::kPi;
    // Keeps the phase small so that float precision does not fade over a long run.
    if (phase_ > 2 * engine::kPi) phase_ -= 2 * engine::kPi;
    const float s = 1 + amount * std::sin(phase_);
    transform().localScale = {s, s, s};
}

}  // namespace scenes::line
