#pragma once

#include <cstdint>

#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Signal.h"

namespace synth {

// One pitched note. It sounds for gate + env.release seconds from `at`.
struct Tone {
    double at = 0.0;
    double gate = 0.1;
    double freq = 440.0;
    double freqEnd = 0.0;       // exponential glide target (0: steady pitch)
    double glideTime = 0.0;     // seconds the glide takes (0: the whole gate)
    Wave wave = Wave::Sine;
    double pulseWidth = 0.5;
    Envelope env;
    double gain = 0.5;
    double cutoff = 0.0;        // low-pass in Hz (0: no filter)
    double cutoffEnv = 0.0;     // extra cutoff at the onset, fading with filterDecay
    double filterDecay = 0.1;
    double q = 0.707;
    double detuneCents = 0.0;   // a second oscillator this far above, for width
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 5.5;   // Hz
    double vibratoDelay = 0.0;  // seconds before the vibrato starts
    double vibratoFade = 0.0;   // seconds the vibrato takes to reach full depth
    double fmRatio = 0.0;       // sine modulator at freq * fmRatio (bells, chimes, electric piano)
    double fmIndex = 0.0;       // modulation depth in radians; follows the envelope
};

// A burst of filtered noise. It sounds for gate + env.release seconds from `at`.
struct NoiseBurst {
    double at = 0.0;
    double gate = 0.1;
    Envelope env;
    double gain = 0.5;
    FilterMode mode = FilterMode::Band;
    double cutoff = 1000.0;
    double cutoffEnd = 0.0;     // exponential sweep target over the whole burst (0: steady)
    double q = 0.707;
    std::uint32_t seed = 1;
};

void addTone(Signal& out, const Tone& tone);
void addNoise(Signal& out, const NoiseBurst& burst);

double noteFrequency(int midiNote);

}  // namespace synth
