/*
 * Synthesizes pitched tones and bursts of filtered noise, adding them sample by sample to a Signal
 * the caller owns. For a tone, the envelope level and the gliding, vibrato-bent frequency are
 * worked out first, then drive the oscillators, an optional low-pass filter and the final gain.
 * Noise takes a shorter path through a filter whose cutoff can sweep. The target must be long
 * enough for the release as well as the gate, since Signal::add() throws past its end.
 */
#include "tools/synth/Voice.h"

#include <cmath>
#include <numbers>

#include "tools/synth/Noise.h"

namespace synth {

namespace {

// Filter sweeps move slowly next to the audio, so their coefficients are refreshed every few samples.
constexpr std::size_t kControlRate = 8;

// Moves by equal ratios, so halfway from 400 to 100 is 200. A target of 0 keeps the start value,
// and progress beyond 1 holds the target.
double sweep(double from, double to, double progress) {
    if (to <= 0.0 || from <= 0.0) {
        return from;
    }
    return from * std::pow(to / from, std::min(progress, 1.0));
}

}  // namespace

// Note 69 is 440 Hz and 12 notes double the frequency, so note 57 gives 220 Hz.
double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void addTone(Signal& out, const Tone& tone) {
    const std::size_t start = Signal::toSamples(tone.at);
    const std::size_t count = Signal::toSamples(tone.env.length(tone.gate));
    const double glide = tone.glideTime > 0.0 ? tone.glideTime : tone.gate;
    const double detune = std::pow(2.0, tone.detuneCents / 1200.0);
    const bool fm = tone.fmRatio > 0.0 && tone.fmIndex > 0.0;

    Oscillator main(tone.wave, tone.pulseWidth);
    // The different start phase keeps the detuned pair from beginning in step.
    Oscillator wide(tone.wave, tone.pulseWidth, 0.37);
    Oscillator modulator(Wave::Sine);
    Filter filter(FilterMode::Low, tone.q);
    // Without cutoffEnv this is the only time the cutoff is set; with it, the value matches the
    // sweep at t = 0.
    if (tone.cutoff > 0.0) {
        filter.setCutoff(tone.cutoff + tone.cutoffEnv);
    }

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double level = tone.env.level(t, tone.gate);
        double freq = sweep(tone.freq, tone.freqEnd, glide > 0.0 ? t / glide : 1.0);
        if (tone.vibratoDepth > 0.0 && t > tone.vibratoDelay) {
            const double since = t - tone.vibratoDelay;
            const double depth =
                tone.vibratoDepth * (tone.vibratoFade > 0.0 ? std::min(since / tone.vibratoFade, 1.0) : 1.0);
            // Depth is in semitones, hence the division by 12. Timing the sine from the end of the
            // delay starts the vibrato at zero bend, so the pitch does not jump.
            freq *= std::pow(2.0, depth * std::sin(2.0 * std::numbers::pi * tone.vibratoRate * since) / 12.0);
        }

        // The index is in radians; the oscillators take their phase offset in cycles.
        const double offset =
            fm ? tone.fmIndex * level * modulator.next(freq * tone.fmRatio) / (2.0 * std::numbers::pi) : 0.0;
        double x = main.next(freq, offset);
        if (tone.detuneCents != 0.0) {
            x = 0.5 * (x + wide.next(freq * detune, offset));
        }
        if (tone.cutoff > 0.0) {
            if (tone.cutoffEnv != 0.0 && i % kControlRate == 0) {
                filter.setCutoff(tone.cutoff + tone.cutoffEnv * std::exp(-t / tone.filterDecay));
            }
            x = filter.process(x);
        }
        out.add(start + i, x * level * tone.gain);
    }
}

void addNoise(Signal& out, const NoiseBurst& burst) {
    const std::size_t start = Signal::toSamples(burst.at);
    const double length = burst.env.length(burst.gate);
    const std::size_t count = Signal::toSamples(length);
    Noise noise(burst.seed);
    Filter filter(burst.mode, burst.q);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % kControlRate == 0) {
            // Progress runs over the gate and release together, and the refresh at i = 0 sets the
            // cutoff before the first sample is filtered.
            filter.setCutoff(sweep(burst.cutoff, burst.cutoffEnd, length > 0.0 ? t / length : 1.0));
        }
        out.add(start + i, filter.process(noise.next()) * burst.env.level(t, burst.gate) * burst.gain);
    }
}

}  // namespace synth
