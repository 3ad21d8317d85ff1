/*
 * Renders the short sounds as code instead of recordings. Each public function opens a buffer of
 * fixed length, mixes its layers into it and hands it to masterEffect as the last step. Most
 * layers are Tones or NoiseBursts, preset by small helpers and then adjusted field by field;
 * effectRailRun instead runs its filters sample by sample. Times are in seconds, and a layer's
 * start, gate and release together must fit the buffer, so a longer note may need a longer buffer.
 * The functions share nothing but the note constants, and the noise seeds are fixed numbers.
 */
#include "tools/synth/Effects.h"

#include <array>
#include <cmath>

#include "tools/synth/Mastering.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Voice.h"

namespace synth {

namespace {

// Note frequencies used below, by name, so the recipes read as music.
const double kC5 = noteFrequency(72);
// The arguments count semitones: 12 more is an octave (72, 84 and 96 are C5, C6 and C7), and 7
// more is a fifth.
const double kE5 = noteFrequency(76);
const double kG5 = noteFrequency(79);
const double kA5 = noteFrequency(81);
const double kB5 = noteFrequency(83);
const double kC6 = noteFrequency(84);
const double kD6 = noteFrequency(86);
const double kE6 = noteFrequency(88);
const double kG6 = noteFrequency(91);
const double kB6 = noteFrequency(95);
const double kC7 = noteFrequency(96);
const double kD7 = noteFrequency(98);
const double kE7 = noteFrequency(100);

// Preset for a short square note with a narrow quarter-width pulse. It returns a plain value, so
// callers change single fields before adding it.
Tone blip(double at, double freq, double gate, double release) {
    Tone t;
    t.at = at;
    t.gate = gate;
    t.freq = freq;
    t.wave = Wave::Square;
    t.pulseWidth = 0.25;
    t.env = {.attack = 0.002, .decay = 0.05, .sustain = 0.35, .release = release};
    t.gain = 0.5;
    t.cutoff = 5000.0;
    return t;
}

// Preset for a struck note: sustain 0 lets it die away by decay even while the gate is open. Ratio
// and index set the frequency modulation; a whole ratio sounds in tune, one like 1.41 clangs like
// metal.
Tone bell(double at, double freq, double gate, double decay, double release, double ratio, double index) {
    Tone t;
    t.at = at;
    t.gate = gate;
    t.freq = freq;
    t.env = {.attack = 0.002, .decay = decay, .sustain = 0.0, .release = release};
    t.gain = 0.5;
    t.fmRatio = ratio;
    t.fmIndex = index;
    return t;
}

// Preset for a noise hit that fades by decay. A caller passing decay 0 has to raise sustain as
// well, or nothing is left after the 1 ms attack.
NoiseBurst burst(double at, double gate, FilterMode mode, double cutoff, double decay, double release,
                 std::uint32_t seed) {
    NoiseBurst n;
    n.at = at;
    n.gate = gate;
    n.mode = mode;
    n.cutoff = cutoff;
    n.env = {.attack = 0.001, .decay = decay, .sustain = 0.0, .release = release};
    n.seed = seed;
    return n;
}

// A coin's two quick bell notes, the second a fourth above the first.
void addCoinChime(Signal& s, double at, double freq, double gain) {
    // Runs 0.035 + 0.02 = 0.055 s, so it is still fading when the second note enters at 0.045 s.
    Tone first = bell(at, freq, 0.035, 0.05, 0.02, 2.0, 1.0);
    first.gain = gain;
    addTone(s, first);
    // 1.3348 is five semitones, 2 to the power 5/12. The whole chime takes 0.045 + 0.06 + 0.15 =
    // 0.255 s from its start, which callers must leave free in the buffer.
    Tone second = bell(at + 0.045, freq * 1.3348, 0.06, 0.12, 0.15, 2.0, 1.0);
    second.gain = gain;
    addTone(s, second);
}

}  // namespace

// Two notes rising a fifth. The second ends at 0.05 + 0.05 + 0.04 = 0.14 s, just inside the 0.15 s
// buffer.
Signal effectButton() {
    Signal s = Signal::ofSeconds(0.15);
    addTone(s, blip(0.0, kA5, 0.035, 0.015));
    addTone(s, blip(0.05, kE6, 0.05, 0.04));
    return masterEffect(std::move(s));
}

// The button's two notes in reverse order with the same timing, so the pair falls; the triangle
// wave makes it softer.
Signal effectClose() {
    Signal s = Signal::ofSeconds(0.15);
    Tone high = blip(0.0, kE6, 0.035, 0.015);
    high.wave = Wave::Triangle;
    addTone(s, high);
    Tone low = blip(0.05, kA5, 0.05, 0.04);
    low.wave = Wave::Triangle;
    addTone(s, low);
    return masterEffect(std::move(s));
}

// A falling knock of 0.015 + 0.025 = 0.04 s, with a 9 ms tap of noise on its front.
Signal effectTick() {
    Signal s = Signal::ofSeconds(0.06);
    Tone knock;
    knock.gate = 0.015;
    knock.freq = 2400.0;
    knock.freqEnd = 1700.0;
    knock.env = {.attack = 0.0008, .decay = 0.008, .sustain = 0.0, .release = 0.025};
    knock.gain = 0.8;
    addTone(s, knock);
    NoiseBurst tap = burst(0.0, 0.003, FilterMode::High, 5000.0, 0.0, 0.006, 71);
    // The burst was made with decay 0, so full sustain is what holds the noise through its 3 ms
    // gate.
    tap.env.sustain = 1.0;
    tap.gain = 0.4;
    addNoise(s, tap);
    return masterEffect(std::move(s));
}

Signal effectCoinBlip() {
    Signal s = Signal::ofSeconds(0.5);
    // Ends at 0.065 + 0.01 = 0.075 s, the moment the second note starts, so the two never overlap.
    // Full sustain keeps it level until then.
    Tone first = blip(0.0, kB5, 0.065, 0.01);
    first.pulseWidth = 0.5;
    first.env.sustain = 1.0;
    addTone(s, first);
    Tone second = blip(0.075, kE6, 0.05, 0.3);
    second.pulseWidth = 0.5;
    // The gate of 0.05 s closes before the 0.15 s decay is through, and the long release carries
    // the tail to 0.425 s.
    second.env = {.attack = 0.002, .decay = 0.15, .sustain = 0.0, .release = 0.3};
    addTone(s, second);
    return masterEffect(std::move(s));
}

Signal effectMove() {
    Signal s = Signal::ofSeconds(0.21);
    NoiseBurst air = burst(0.0, 0.08, FilterMode::Band, 600.0, 0.0, 0.11, 81);
    // Replaces the helper's sharp 1 ms attack with a 50 ms swell, so the noise brushes past
    // instead of hitting.
    air.env = {.attack = 0.05, .decay = 0.0, .sustain = 1.0, .release = 0.11};
    air.cutoffEnd = 3200.0;
    air.q = 2.0;
    air.gain = 1.0;
    addNoise(s, air);
    // A quiet tone rising about an octave under the noise, which gives the sweep a direction.
    Tone rise;
    rise.gate = 0.08;
    rise.freq = 300.0;
    rise.freqEnd = 620.0;
    rise.env = {.attack = 0.04, .decay = 0.0, .sustain = 1.0, .release = 0.1};
    rise.gain = 0.12;
    addTone(s, rise);
    return masterEffect(std::move(s));
}

Signal effectDamage() {
    Signal s = Signal::ofSeconds(0.4);
    Tone buzz;
    buzz.gate = 0.2;
    buzz.freq = 220.0;
    buzz.freqEnd = 70.0;
    // The glide outlasts the 0.2 s gate, so the pitch is still dropping while the note releases.
    buzz.glideTime = 0.25;
    buzz.wave = Wave::Square;
    buzz.env = {.attack = 0.002, .decay = 0.12, .sustain = 0.2, .release = 0.15};
    buzz.gain = 0.5;
    buzz.cutoff = 1800.0;
    addTone(s, buzz);
    // The noise is the hit itself. Its filter closes from 2500 to 400, so it dulls as it fades,
    // and at 0.2 s it is over well before the buzz at 0.35 s.
    NoiseBurst thud = burst(0.0, 0.1, FilterMode::Low, 2500.0, 0.06, 0.1, 91);
    thud.cutoffEnd = 400.0;
    thud.gain = 0.9;
    addNoise(s, thud);
    return masterEffect(std::move(s));
}

Signal effectDie() {
    Signal s = Signal::ofSeconds(1.1);
    // One held note falling to a sixth of its pitch, from 660 to 110, with a fast vibrato. It ends
    // at 0.8 + 0.25 = 1.05 s of the 1.1 s buffer.
    Tone fall;
    fall.gate = 0.8;
    fall.freq = 660.0;
    fall.freqEnd = 110.0;
    fall.wave = Wave::Square;
    fall.env = {.attack = 0.005, .decay = 0.0, .sustain = 1.0, .release = 0.25};
    fall.gain = 0.5;
    fall.cutoff = 2800.0;
    fall.vibratoDepth = 1.0;
    fall.vibratoRate = 9.0;
    addTone(s, fall);
    return masterEffect(std::move(s));
}

Signal effectRewarded() {
    Signal s = Signal::ofSeconds(1.1);
    const std::array<double, 4> notes{kC6, kE6, kG6, kC7};
    // Notes start every 0.08 s but last 0.07 + 0.2 = 0.27 s, so they ring into each other. The
    // last one gets longer times and ends at 0.24 + 0.3 + 0.45 = 0.99 s.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        addTone(s, bell(0.08 * static_cast<double>(i), notes[i], last ? 0.3 : 0.07, last ? 0.35 : 0.15,
                        last ? 0.45 : 0.2, 2.0, 2.0));
    }
    // Starts together with the last note, an octave above it and quiet enough to colour it rather
    // than be heard as a fifth note.
    Tone sparkle = bell(0.24, kC7 * 2.0, 0.2, 0.15, 0.3, 1.0, 0.5);
    sparkle.gain = 0.15;
    addTone(s, sparkle);
    return masterEffect(std::move(s));
}

Signal effectPayDing() {
    Signal s = Signal::ofSeconds(0.7);
    // A click of 0.014 s that is over before the bells enter at 0.02 s.
    NoiseBurst clack = burst(0.0, 0.004, FilterMode::Band, 2500.0, 0.0, 0.01, 101);
    clack.env.sustain = 1.0;
    clack.q = 3.0;
    clack.gain = 0.3;
    addNoise(s, clack);
    addTone(s, bell(0.02, kC7, 0.25, 0.2, 0.4, 1.41, 2.5));
    // A second bell on the same start and timing, at lower gain, so both are heard as one ding.
    Tone upper = bell(0.02, kE7, 0.25, 0.2, 0.4, 1.41, 2.5);
    upper.gain = 0.35;
    addTone(s, upper);
    return masterEffect(std::move(s));
}

Signal effectLevelUp() {
    Signal s = Signal::ofSeconds(1.0);
    const std::array<double, 3> run{kC5, kG5, kC6};
    for (std::size_t i = 0; i < run.size(); ++i) {
        // Each note lasts 0.07 + 0.03 = 0.1 s, exactly one step, so the run has no gaps and no
        // overlap, and it ends at 0.3 s where the chord begins.
        addTone(s, blip(0.1 * static_cast<double>(i), run[i], 0.07, 0.03));
    }
    for (double freq : {kC6, kE6, kG6}) {
        Tone chord = blip(0.3, freq, 0.35, 0.3);
        chord.env = {.attack = 0.004, .decay = 0.3, .sustain = 0.5, .release = 0.3};
        // Three notes sound at once, so each gets 0.3 in place of the helper's 0.5: together 0.9
        // instead of 1.5.
        chord.gain = 0.3;
        chord.vibratoDepth = 0.15;
        chord.vibratoDelay = 0.1;
        addTone(s, chord);
    }
    return masterEffect(std::move(s));
}

// Two wobbling notes a fifth apart. The second ends at 0.2 + 0.35 + 0.25 = 0.8 s, which is the
// full buffer, so it has no room to grow.
Signal effectMagnet() {
    Signal s = Signal::ofSeconds(0.8);
    Tone sweep = blip(0.0, kC5, 0.45, 0.25);
    sweep.wave = Wave::Triangle;
    sweep.vibratoDepth = 6.0;
    sweep.vibratoRate = 14.0;
    sweep.gain = 0.5;
    addTone(s, sweep);
    Tone top = blip(0.2, kG5, 0.35, 0.25);
    top.vibratoDepth = 4.0;
    top.vibratoRate = 14.0;
    top.gain = 0.35;
    addTone(s, top);
    return masterEffect(std::move(s));
}

Signal effectMultiplier() {
    Signal s = Signal::ofSeconds(0.7);
    // Two major chords, the second a fifth higher. The ratios 1, 1.25 and 1.5 build each chord
    // from its root.
    for (const auto& [at, root] : {std::array<double, 2>{0.0, kC6}, std::array<double, 2>{0.14, kG6}})
        for (double ratio : {1.0, 1.25, 1.5}) {
            Tone t = blip(at, root * ratio, 0.1, 0.25);
            // The first chord rings until 0.35 s and the second starts at 0.14 s, so six notes
            // overlap; the low gain allows for that.
            t.gain = 0.22;
            addTone(s, t);
        }
    return masterEffect(std::move(s));
}

// Two bells rising a fifth, the second ending at 0.06 + 0.12 + 0.3 = 0.48 s of 0.5 s.
Signal effectCoinChime() {
    Signal s = Signal::ofSeconds(0.5);
    addTone(s, bell(0.0, kE6, 0.05, 0.15, 0.1, 2.0, 1.5));
    addTone(s, bell(0.06, kB6, 0.12, 0.25, 0.3, 2.0, 1.5));
    return masterEffect(std::move(s));
}

// A two-note door chime falling a major third, from E6 to C6.
Signal effectCorrect() {
    Signal s = Signal::ofSeconds(0.85);
    for (const auto& [at, freq, gate, decay] :
         {std::array<double, 4>{0.0, kE6, 0.12, 0.25}, std::array<double, 4>{0.18, kC6, 0.2, 0.45}}) {
        addTone(s, bell(at, freq, gate, decay, 0.4, 1.0, 1.5));
        // Doubles each note an octave up and lets it fade sooner: a decay of 0.25 s becomes 0.15
        // s, so the strike starts bright and turns mellow.
        Tone octave = bell(at, freq * 2.0, gate, decay * 0.6, 0.3, 1.0, 0.5);
        octave.gain = 0.15;
        addTone(s, octave);
    }
    return masterEffect(std::move(s));
}

Signal effectBounce() {
    Signal s = Signal::ofSeconds(0.25);
    Tone poyo;
    poyo.gate = 0.15;
    poyo.freq = 330.0;
    poyo.wave = Wave::Triangle;
    poyo.env = {.attack = 0.005, .decay = 0.1, .sustain = 0.4, .release = 0.08};
    poyo.gain = 0.6;
    poyo.cutoff = 1500.0;
    // Half a cycle of a slow vibrato: the pitch springs up and settles back.
    poyo.vibratoDepth = 9.0;
    // Half a cycle at 2.2 per second takes about 0.227 s, nearly the note's 0.15 + 0.08 = 0.23 s.
    // Change the rate and the length together, or the pitch will not have settled when the note
    // ends.
    poyo.vibratoRate = 2.2;
    addTone(s, poyo);
    return masterEffect(std::move(s));
}

// A sweep up two octaves, from 600 to 2400, with three bells starting before it has faded.
Signal effectSparkle() {
    Signal s = Signal::ofSeconds(0.7);
    Tone sweep;
    sweep.gate = 0.15;
    sweep.freq = 600.0;
    sweep.freqEnd = 2400.0;
    sweep.env = {.attack = 0.003, .decay = 0.15, .sustain = 0.3, .release = 0.1};
    sweep.gain = 0.4;
    sweep.fmRatio = 2.0;
    sweep.fmIndex = 2.0;
    addTone(s, sweep);
    const std::array<double, 3> shimmer{kG6, kB6, kD7};
    for (std::size_t i = 0; i < shimmer.size(); ++i) {
        // Bells start at 0.1, 0.16 and 0.22 s; the last ends at 0.22 + 0.06 + 0.35 = 0.63 s of 0.7
        // s.
        Tone t = bell(0.1 + 0.06 * static_cast<double>(i), shimmer[i], 0.06, 0.12, 0.35, 3.5, 1.0);
        t.gain = 0.3;
        addTone(s, t);
    }
    return masterEffect(std::move(s));
}

// Built in the order of the real thing: two key clicks, the drawer's noise, the bell, then three
// coins.
Signal effectCashRegister() {
    Signal s = Signal::ofSeconds(1.2);
    for (int i = 0; i < 2; ++i) {
        // Each click has its own seed, so the second is not an exact copy of the first.
        NoiseBurst key = burst(0.06 * i, 0.004, FilterMode::Band, 2500.0, 0.0, 0.012, 111u + static_cast<unsigned>(i));
        key.env.sustain = 1.0;
        key.q = 3.0;
        key.gain = 0.3;
        addNoise(s, key);
    }
    NoiseBurst drawer = burst(0.1, 0.15, FilterMode::Band, 4000.0, 0.1, 0.1, 121);
    drawer.q = 2.0;
    drawer.gain = 0.35;
    addNoise(s, drawer);
    addTone(s, bell(0.15, kD7, 0.3, 0.35, 0.4, 1.41, 3.0));
    Tone upper = bell(0.15, kE7, 0.3, 0.35, 0.4, 1.41, 3.0);
    upper.gain = 0.3;
    addTone(s, upper);
    // The coins start while the bell still rings and are kept quiet under it. The last is over at
    // 0.47 + 0.255 = 0.725 s, before the bell ends at 0.85 s.
    for (const double at : {0.32, 0.4, 0.47}) {
        addCoinChime(s, at, kB6, 0.15);
    }
    return masterEffect(std::move(s));
}

Signal effectCoins() {
    Signal s = Signal::ofSeconds(0.9);
    // The uneven gaps keep the coins from sounding like a rhythm. Times and pitches are read by
    // the same index, so both arrays must keep the same length.
    constexpr std::array<double, 7> kTimes{0.0, 0.09, 0.17, 0.28, 0.36, 0.47, 0.58};
    // The factors 1.06 and 1.03 raise two coins by about a semitone and half of one, so repeated
    // notes do not sound alike.
    const std::array<double, 7> pitches{kB5, kE6, kD6, kB5 * 1.06, kE6, kC6 * 1.03, kB5};
    for (std::size_t i = 0; i < kTimes.size(); ++i) {
        // The gain falls by 0.04 per coin, from 0.5 to 0.26. The last chime ends at 0.58 + 0.255 =
        // 0.835 s of 0.9 s.
        addCoinChime(s, kTimes[i], pitches[i], 0.5 - 0.04 * static_cast<double>(i));
    }
    return masterEffect(std::move(s));
}

Signal effectImpact() {
    Signal s = Signal::ofSeconds(1.0);
    Tone boom;
    boom.gate = 0.6;
    boom.freq = 90.0;
    boom.freqEnd = 32.0;
    boom.glideTime = 0.4;
    boom.env = {.attack = 0.001, .decay = 0.35, .sustain = 0.0, .release = 0.3};
    boom.gain = 1.0;
    addTone(s, boom);
    Tone thump;
    thump.gate = 0.1;
    thump.freq = 140.0;
    thump.freqEnd = 60.0;
    thump.wave = Wave::Square;
    thump.env = {.attack = 0.001, .decay = 0.08, .sustain = 0.0, .release = 0.1};
    thump.gain = 0.4;
    thump.cutoff = 800.0;
    addTone(s, thump);
    NoiseBurst crack = burst(0.0, 0.3, FilterMode::Low, 3000.0, 0.12, 0.2, 131);
    crack.cutoffEnd = 200.0;
    crack.gain = 0.8;
    addNoise(s, crack);
    return masterEffect(std::move(s));
}

Signal effectUnlock() {
    Signal s = Signal::ofSeconds(1.5);
    for (int i = 0; i < 2; ++i) {
        NoiseBurst latch = burst(0.05 * i, 0.005, FilterMode::Band, 3000.0, 0.0, 0.01, 141u + static_cast<unsigned>(i));
        latch.env.sustain = 1.0;
        latch.q = 4.0;
        latch.gain = 0.2;
        addNoise(s, latch);
    }
    // A pattern that is never added itself. The notes below copy it and set start, gate and pitch,
    // so a change here reaches all of them.
    Tone brass;
    brass.wave = Wave::Saw;
    brass.detuneCents = 8.0;
    brass.env = {.attack = 0.01, .decay = 0.2, .sustain = 0.7, .release = 0.06};
    brass.gain = 0.35;
    brass.cutoff = 1200.0;
    brass.cutoffEnv = 2500.0;
    brass.filterDecay = 0.15;
    const std::array<double, 3> pickup{kG5, kC6, kE6};
    for (std::size_t i = 0; i < pickup.size(); ++i) {
        Tone t = brass;
        // Notes start at 0.12, 0.22 and 0.32 s and last 0.08 + 0.06 = 0.14 s, so each runs 0.04 s
        // into the next, and the third into the held note at 0.42 s.
        t.at = 0.12 + 0.1 * static_cast<double>(i);
        t.gate = 0.08;
        t.freq = pickup[i];
        addTone(s, t);
    }
    Tone top = brass;
    top.at = 0.42;
    top.gate = 0.6;
    top.freq = kG6;
    top.env.release = 0.35;
    top.vibratoDepth = 0.2;
    top.vibratoDelay = 0.2;
    top.vibratoFade = 0.2;
    addTone(s, top);
    for (double freq : {kC5, kE5, kG5}) {
        // Copied from the top note, so the chord starts and ends with it, at 0.42 + 0.6 + 0.35 =
        // 1.37 s. Lower gain and no vibrato keep the melody in front.
        Tone t = top;
        t.freq = freq;
        t.gain = 0.2;
        t.vibratoDepth = 0.0;
        addTone(s, t);
    }
    Tone sparkle = bell(0.42, kC7 * 2.0, 0.1, 0.2, 0.4, 1.0, 0.5);
    sparkle.gain = 0.12;
    addTone(s, sparkle);
    return masterEffect(std::move(s));
}

Signal effectPowerUp() {
    Signal s = Signal::ofSeconds(0.95);
    const std::array<double, 7> run{kC5, kE5, kG5, kC6, kE6, kG6, kC7};
    for (std::size_t i = 0; i < run.size(); ++i) {
        const bool last = i + 1 == run.size();
        // A step of 0.06 s is shorter than a note's 0.05 + 0.08 = 0.13 s, so the run blurs
        // together. The last note, at 0.36 s, is held and ends at 0.86 s.
        Tone t = blip(0.06 * static_cast<double>(i), run[i], last ? 0.15 : 0.05, last ? 0.35 : 0.08);
        t.env.decay = last ? 0.2 : 0.06;
        t.env.sustain = last ? 0.4 : 0.2;
        t.gain = 0.45;
        addTone(s, t);
    }
    return masterEffect(std::move(s));
}

Signal effectExplosion() {
    Signal s = Signal::ofSeconds(1.45);
    // The bright part: its filter closes from 5000 to 150, so the blast turns into a distant roar.
    NoiseBurst blast = burst(0.0, 0.9, FilterMode::Low, 5000.0, 0.3, 0.45, 151);
    blast.cutoffEnd = 150.0;
    blast.gain = 1.0;
    addNoise(s, blast);
    // Low noise with a decay twice as long, which holds the sound up once the blast has faded. A
    // seed of its own keeps it from being the same noise as the blast.
    NoiseBurst body = burst(0.0, 0.8, FilterMode::Low, 300.0, 0.6, 0.5, 157);
    body.gain = 1.6;
    addNoise(s, body);
    Tone rumble;
    rumble.gate = 0.8;
    rumble.freq = 60.0;
    rumble.freqEnd = 35.0;
    rumble.env = {.attack = 0.005, .decay = 0.5, .sustain = 0.0, .release = 0.5};
    rumble.gain = 0.7;
    addTone(s, rumble);
    return masterEffect(std::move(s));
}

Signal effectSelect() {
    Signal s = Signal::ofSeconds(0.1);
    Tone t = blip(0.0, kC6, 0.05, 0.03);
    // Slides up a fifth within 0.03 s, before the 0.05 s gate closes, so the upper note is reached
    // and heard.
    t.freqEnd = kG6;
    t.glideTime = 0.03;
    t.env.decay = 0.06;
    t.env.sustain = 0.4;
    addTone(s, t);
    return masterEffect(std::move(s));
}

Signal effectJump() {
    Signal s = Signal::ofSeconds(0.3);
    Tone spring;
    spring.gate = 0.15;
    spring.freq = 280.0;
    spring.freqEnd = 840.0;
    // Longer than the 0.15 s gate, so the pitch is still climbing to three times its start while
    // the note fades.
    spring.glideTime = 0.18;
    spring.wave = Wave::Triangle;
    spring.env = {.attack = 0.004, .decay = 0.15, .sustain = 0.3, .release = 0.1};
    spring.gain = 0.6;
    addTone(s, spring);
    NoiseBurst whoosh = burst(0.0, 0.1, FilterMode::Band, 800.0, 0.0, 0.1, 161);
    // Swells over 20 ms, so the air follows the spring's sharp start rather than covering it.
    whoosh.env = {.attack = 0.02, .decay = 0.0, .sustain = 1.0, .release = 0.1};
    whoosh.cutoffEnd = 3500.0;
    whoosh.q = 1.5;
    whoosh.gain = 0.35;
    addNoise(s, whoosh);
    return masterEffect(std::move(s));
}

Signal effectTrainBell() {
    Signal s = Signal::ofSeconds(2.0);
    // High, low, high, low: each strike rings on under the next; the last one rings out.
    constexpr std::array<double, 4> kStrikes{0.0, 0.4, 0.8, 1.2};
    for (std::size_t i = 0; i < kStrikes.size(); ++i) {
        const bool last = i + 1 == kStrikes.size();
        const double freq = i % 2 == 0 ? kB5 : kG5;
        // Strikes come every 0.4 s but last 0.45 + 0.25 = 0.7 s, which gives the overlap. The last
        // one ends at 1.2 + 0.3 + 0.45 = 1.95 s, inside the 2 s buffer.
        addTone(s, bell(kStrikes[i], freq, last ? 0.3 : 0.45, last ? 0.35 : 0.3, last ? 0.45 : 0.25, 1.4, 3.0));
        // A quiet, almost pure tone an octave below each strike, for the body of the bell.
        Tone hum = bell(kStrikes[i], freq * 0.5, last ? 0.3 : 0.45, 0.5, last ? 0.45 : 0.25, 1.0, 0.5);
        hum.gain = 0.2;
        addTone(s, hum);
    }
    return masterEffect(std::move(s));
}

// A single beep of 0.12 + 0.08 = 0.2 s on A5. The go signal is tuned to it, so change the two
// together.
Signal effectCountdown() {
    Signal s = Signal::ofSeconds(0.3);
    Tone beep = blip(0.0, kA5, 0.12, 0.08);
    beep.wave = Wave::Square;
    beep.pulseWidth = 0.5;
    addTone(s, beep);
    return masterEffect(std::move(s));
}

Signal effectCountdownGo() {
    Signal s = Signal::ofSeconds(0.7);
    // An octave above the countdown's beep and three times as long, so the go stands out from the
    // counts.
    Tone beep = blip(0.0, kA5 * 2, 0.4, 0.2);
    beep.pulseWidth = 0.5;
    addTone(s, beep);
    // A fifth above the beep at half its gain, so it is heard as brightness and not as a second
    // note.
    Tone fifth = blip(0.0, kE6 * 2, 0.4, 0.2);
    fifth.gain = 0.25;
    addTone(s, fifth);
    return masterEffect(std::move(s));
}

// A rush of noise with a metallic ping entering at 0.08 s, while the noise still sounds. The ping
// ends at 0.08 + 0.15 + 0.25 = 0.48 s of 0.5 s.
Signal effectNearMiss() {
    Signal s = Signal::ofSeconds(0.5);
    NoiseBurst whoosh = burst(0.0, 0.12, FilterMode::Band, 1200.0, 0.05, 0.1, 131);
    whoosh.gain = 0.35;
    addNoise(s, whoosh);
    addTone(s, bell(0.08, kE7, 0.15, 0.15, 0.25, 1.41, 1.8));
    return masterEffect(std::move(s));
}

}  // namespace synth

namespace synth {

Signal effectRailRun() {
    // Two rail joints a loop, each struck by both bogies: "ta-tan ... ta-tan", over a low rolling rumble.
    constexpr double kSeconds = 2.4;
    Signal s = Signal::ofSeconds(kSeconds);
    const std::size_t n = s.size();
    Noise noise(907);
    Filter rumble(FilterMode::Low, 0.9);
    rumble.setCutoff(170.0);
    Filter hiss(FilterMode::Band, 0.7);
    hiss.setCutoff(1400.0);
    // The filters settle on noise first, so the loop starts where it ends: in the middle of the rumble.
    for (std::size_t i = 0; i < Signal::toSamples(0.3); ++i) {
        const double w = noise.next();
        rumble.process(w);
        hiss.process(w);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double w = noise.next();
        // Both filters get the same noise sample. The rumble carries the sound, and the hiss adds
        // only a trace of air.
        s.add(i, 0.9 * rumble.process(w) + 0.06 * hiss.process(w));
    }
    Filter clack(FilterMode::Band, 2.5);
    clack.setCutoff(850.0);
    Filter thump(FilterMode::Low, 0.8);
    thump.setCutoff(110.0);
    Noise strike(1213);
    // The two joints lie 1.2 s apart, half the loop, so the gap from 1.30 s over the wrap to 0.10
    // s is 1.2 s as well and the rhythm runs on evenly. A new loop length needs new strike times.
    for (double at : {0.10, 0.28, 1.30, 1.48}) {
        const std::size_t from = Signal::toSamples(at), length = Signal::toSamples(0.09);
        for (std::size_t i = 0; i < length && from + i < n; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double w = strike.next();
            // After the full 0.09 s the strike has decayed to exp(-5), under 1 percent, so cutting
            // it there makes no click.
            s.add(from + i, std::exp(-t / 0.018) * (0.5 * clack.process(w) + 1.6 * thump.process(w)));
        }
    }
    // A short fade at each end: the wrap of the loop passes silence for a few milliseconds, never a click.
    const std::size_t fade = Signal::toSamples(0.01);
    // Runs after all layers are in, so every one is faded. At i = 0 the sample is cancelled
    // completely, halfway through it keeps half, and the mirrored index does the same from the
    // end.
    for (std::size_t i = 0; i < fade; ++i) {
        const double k = static_cast<double>(i) / static_cast<double>(fade);
        s.add(i, -s.at(i) * (1 - k));
        s.add(n - 1 - i, -s.at(n - 1 - i) * (1 - k));
    }
    return masterEffect(std::move(s));
}

}  // namespace synth
