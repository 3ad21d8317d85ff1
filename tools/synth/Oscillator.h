#pragma once

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw };

// One oscillator with its running phase. Square and saw are band-limited (polyBLEP) so high notes
// do not alias at the low sample rate.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double pulseWidth = 0.5, double startPhase = 0.0);

    // Next sample at the given frequency; phaseOffset (in cycles) is used for phase modulation.
    double next(double freq, double phaseOffset = 0.0);

private:
    Wave wave_;
    double width_;
    double phase_;
};

}  // namespace synth
