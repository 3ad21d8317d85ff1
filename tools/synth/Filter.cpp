/*
 * Filters one sample at a time, with setCutoff deriving coefficients that process combines with
 * two state values carried between samples.
 */
#include "tools/synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Signal.h"

namespace synth {

Filter::Filter(FilterMode mode, double q) : mode_(mode), k_(1.0 / std::max(q, 0.1)) {}

void Filter::setCutoff(double hz) {
    // The upper clamp keeps the tangent below its pole at half the sample rate. The initial cutoff
    // of -1 matches no clamped value, so the first call computes the coefficients.
    const double clamped = std::clamp(hz, 20.0, 0.45 * kSampleRate);
    if (clamped == cutoff_) {
        return;
    }
    cutoff_ = clamped;
    const double g = std::tan(std::numbers::pi * clamped / kSampleRate);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

double Filter::process(double x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode_) {
        case FilterMode::Low:
            return v2;
        case FilterMode::Band:
            return v1;
        case FilterMode::High:
            break;
    }
    return x - k_ * v1 - v2;
}

}  // namespace synth
