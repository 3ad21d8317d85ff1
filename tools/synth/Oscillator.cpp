/*
 * Generates one waveform sample per call from a phase counted in cycles, smoothing the jumps of
 * saw and square with a polynomial correction.
 */
#include "tools/synth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Signal.h"

namespace synth {

namespace {

// Covers one sample either side of a jump: at t = 0 it returns -1, so the saw gives -1 + 1 = 0,
// midway between its extremes.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double phase) { return phase - std::floor(phase); }

}  // namespace

Oscillator::Oscillator(Wave wave, double pulseWidth, double startPhase)
    : wave_(wave), width_(std::clamp(pulseWidth, 0.05, 0.95)), phase_(wrap(startPhase)) {}

double Oscillator::next(double freq, double phaseOffset) {
    // The cap below 0.5 keeps the two correction zones from overlapping. A zero step matches
    // neither zone, so polyBlep does not divide by zero.
    const double dt = std::clamp(freq / kSampleRate, 0.0, 0.49);
    const double t = wrap(phase_ + phaseOffset);
    double value = 0.0;
    switch (wave_) {
        case Wave::Sine:
            value = std::sin(2.0 * std::numbers::pi * t);
            break;
        case Wave::Triangle:
            value = 4.0 * std::fabs(t - 0.5) - 1.0;
            break;
        case Wave::Square:
            // Minus the mean, so narrow pulses carry no offset that would thump under the envelope.
            value = (t < width_ ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(wrap(t + 1.0 - width_), dt) -
                    (2.0 * width_ - 1.0);
            break;
        case Wave::Saw:
            value = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
    }
    phase_ = wrap(phase_ + dt);
    return value;
}

}  // namespace synth
