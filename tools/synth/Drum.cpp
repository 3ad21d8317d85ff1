/*
 * Builds single drum hits by mixing enveloped tones and filtered noise into a short signal.
 * drumHit picks the recipe and synthesizes it afresh on each call. The noise seeds are fixed
 * numbers, so a drum comes out the same on every run. Each buffer is slightly longer than the
 * latest gate plus release inside it, and must grow if those times do.
 */
#include "tools/synth/Drum.h"

#include "tools/synth/Voice.h"

namespace synth {

namespace {

// The body drops from 150 to 46 Hz within 0.07 s, which gives the punch, and the brief low-passed
// noise adds the beater's click. Gate plus release is 0.30 s in a 0.32 s buffer.
Signal kick() {
    Signal s = Signal::ofSeconds(0.32);
    Tone body;
    body.gate = 0.24;
    body.freq = 150.0;
    body.freqEnd = 46.0;
    body.glideTime = 0.07;
    body.env = {.attack = 0.001, .decay = 0.16, .sustain = 0.0, .release = 0.06};
    body.gain = 1.0;
    addTone(s, body);
    NoiseBurst click;
    click.gate = 0.004;
    click.env = {.attack = 0.0005, .decay = 0.0, .sustain = 1.0, .release = 0.008};
    click.mode = FilterMode::Low;
    click.cutoff = 3000.0;
    click.gain = 0.35;
    click.seed = 11;
    addNoise(s, click);
    return s;
}

// A short falling tone forms the drum's body; the high-passed noise outlasts it, to 0.22 s against
// 0.13 s, and forms the rattle.
Signal snare() {
    Signal s = Signal::ofSeconds(0.24);
    Tone body;
    body.gate = 0.08;
    body.freq = 210.0;
    body.freqEnd = 165.0;
    body.glideTime = 0.03;
    body.env = {.attack = 0.001, .decay = 0.045, .sustain = 0.0, .release = 0.05};
    body.gain = 0.55;
    addTone(s, body);
    NoiseBurst rattle;
    rattle.gate = 0.14;
    rattle.env = {.attack = 0.001, .decay = 0.07, .sustain = 0.0, .release = 0.08};
    rattle.mode = FilterMode::High;
    rattle.cutoff = 1400.0;
    rattle.gain = 0.8;
    rattle.seed = 23;
    addNoise(s, rattle);
    return s;
}

Signal clap() {
    Signal s = Signal::ofSeconds(0.26);
    for (int i = 0; i < 3; ++i) {
        NoiseBurst slap;
        // The slaps start at 0, 11 and 22 ms, and the tail follows at 33 ms, the next step of the
        // same spacing.
        slap.at = 0.011 * i;
        slap.gate = 0.004;
        slap.env = {.attack = 0.0008, .decay = 0.0, .sustain = 1.0, .release = 0.008};
        slap.cutoff = 1300.0;
        slap.q = 1.2;
        slap.gain = 0.9;
        // Seeds 31, 32 and 33 keep the slaps from being identical copies of one noise.
        slap.seed = 31u + static_cast<unsigned>(i);
        addNoise(s, slap);
    }
    NoiseBurst tail;
    tail.at = 0.033;
    tail.gate = 0.1;
    tail.env = {.attack = 0.001, .decay = 0.06, .sustain = 0.0, .release = 0.1};
    tail.cutoff = 1200.0;
    tail.q = 1.0;
    tail.gain = 0.9;
    tail.seed = 37;
    addNoise(s, tail);
    return s;
}

// Serves both hats. The buffer follows from the arguments: the closed hat gets 0.03 + 0.025 +
// 0.002 = 0.057 s, the open one 0.222 s.
Signal hat(double decay, double gate, double release, std::uint32_t seed) {
    Signal s = Signal::ofSeconds(gate + release + 0.002);
    NoiseBurst metal;
    metal.gate = gate;
    metal.env = {.attack = 0.0008, .decay = decay, .sustain = 0.0, .release = release};
    metal.mode = FilterMode::High;
    metal.cutoff = 6800.0;
    metal.gain = 1.0;
    metal.seed = seed;
    addNoise(s, metal);
    return s;
}

Signal shaker() {
    Signal s = Signal::ofSeconds(0.1);
    NoiseBurst grains;
    grains.gate = 0.04;
    // The attack of 12 ms is far slower than that of the other drums, so the grains swell in
    // instead of striking.
    grains.env = {.attack = 0.012, .decay = 0.03, .sustain = 0.0, .release = 0.05};
    grains.cutoff = 6000.0;
    grains.q = 1.4;
    grains.gain = 1.0;
    grains.seed = 53;
    addNoise(s, grains);
    return s;
}

// The gate and release end at 1.5 s, just inside the 1.52 s buffer.
Signal crash() {
    Signal s = Signal::ofSeconds(1.52);
    NoiseBurst wash;
    wash.gate = 1.0;
    wash.env = {.attack = 0.002, .decay = 0.45, .sustain = 0.0, .release = 0.5};
    wash.mode = FilterMode::High;
    wash.cutoff = 4200.0;
    wash.gain = 1.0;
    wash.seed = 61;
    addNoise(s, wash);
    return s;
}

// Works like the kick's body but higher and with a slower glide, so the falling pitch can be
// heard.
Signal tom() {
    Signal s = Signal::ofSeconds(0.36);
    Tone body;
    body.gate = 0.25;
    body.freq = 190.0;
    body.freqEnd = 120.0;
    body.glideTime = 0.12;
    body.env = {.attack = 0.001, .decay = 0.14, .sustain = 0.0, .release = 0.1};
    body.gain = 1.0;
    addTone(s, body);
    return s;
}

}  // namespace

Signal drumHit(Drum drum) {
    switch (drum) {
        case Drum::Kick:
            return kick();
        case Drum::Snare:
            return snare();
        case Drum::Clap:
            return clap();
        case Drum::ClosedHat:
            return hat(0.018, 0.03, 0.025, 41);
        case Drum::OpenHat:
            return hat(0.11, 0.14, 0.08, 43);
        case Drum::Shaker:
            return shaker();
        case Drum::Crash:
            return crash();
        case Drum::Tom:
            return tom();
    }
    // Only a value outside the enumeration gets here. The switch has no default, which lets a
    // compiler warn when a new drum is left out.
    return kick();
}

}  // namespace synth
