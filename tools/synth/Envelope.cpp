/*
 * Computes the gain of a note at time t from its gate length.
 */
#include "tools/synth/Envelope.h"

#include <cmath>
#include <numbers>

namespace synth {

double Envelope::held(double t) const {
    if (t < attack) {
        return attack > 0.0 ? t / attack : 1.0;
    }
    if (decay <= 0.0) {
        return 1.0;
    }
    return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
}

double Envelope::level(double t, double gate) const {
    if (t < 0.0) {
        return 0.0;
    }
    if (t <= gate) {
        return held(t);
    }
    if (release <= 0.0) {
        return 0.0;
    }
    const double r = (t - gate) / release;
    if (r >= 1.0) {
        return 0.0;
    }
    // Scaling the gate's own level avoids a jump: a gate of half the attack gives 0.5, and halfway
    // through the release 0.25.
    return held(gate) * 0.5 * (1.0 + std::cos(std::numbers::pi * r));
}

}  // namespace synth
