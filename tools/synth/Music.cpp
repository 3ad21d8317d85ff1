/*
 * Composes four loops from note strings, drum patterns and instrument settings. Each piece creates
 * a Song, adds its melodic and drum parts, then passes the render through masterMusic. Lengths
 * after the slash are in sixteenths, so 16 units fill a bar, and the note strings of a part add up
 * to the bar count given to Song. Bass and chords are written separately, so a change of harmony
 * has to be made in both. Mastering sets the peak last, so part levels act as a balance between
 * parts, not as final loudness.
 */
#include "tools/synth/Music.h"

#include <string>

#include "tools/synth/Mastering.h"
#include "tools/synth/Song.h"

namespace synth {

namespace {

// Bass alternating a root with its octave in eighth notes, for one bar.
std::string octaveEighths(const std::string& low, const std::string& high) {
    // Each pair takes 2 + 2 units, so four repeats give the 16 of a bar.
    return repeat(low + "/2 " + high + "/2", 4);
}

// Bass pumping sixteenths, root root octave root, for one bar.
std::string octaveSixteenths(const std::string& low, const std::string& high) {
    return repeat(low + "/1 " + low + "/1 " + high + "/1 " + low + "/1", 4);
}

// Chord on every off-beat eighth, for one bar.
std::string offbeatStabs(const std::string& chord) { return repeat("r/2 " + chord + "/2", 4); }

// Chord on every eighth, for one bar.
std::string eighthStabs(const std::string& chord) { return repeat(chord + "/2", 8); }

Tone pulseLead() {
    Tone t;
    t.wave = Wave::Square;
    t.pulseWidth = 0.3;
    // Held notes settle at 0.6: 0.25 s after the attack the level is 0.6 + 0.4 / e, about 0.75.
    t.env = {.attack = 0.006, .decay = 0.25, .sustain = 0.6, .release = 0.07};
    t.gain = 0.24;
    t.cutoff = 3200.0;
    t.cutoffEnv = 2200.0;
    t.filterDecay = 0.1;
    t.vibratoDepth = 0.15;
    t.vibratoRate = 5.5;
    t.vibratoDelay = 0.18;
    t.vibratoFade = 0.2;
    return t;
}

Tone sawLead() {
    Tone t;
    t.wave = Wave::Saw;
    t.detuneCents = 8.0;
    t.env = {.attack = 0.004, .decay = 0.3, .sustain = 0.7, .release = 0.06};
    t.gain = 0.26;
    t.cutoff = 2600.0;
    t.cutoffEnv = 2600.0;
    t.filterDecay = 0.12;
    t.q = 0.9;
    t.vibratoDepth = 0.2;
    t.vibratoRate = 6.0;
    t.vibratoDelay = 0.15;
    t.vibratoFade = 0.15;
    return t;
}

Tone electricPiano() {
    Tone t;
    t.wave = Wave::Sine;
    t.fmRatio = 1.0;
    t.fmIndex = 1.6;
    t.env = {.attack = 0.004, .decay = 0.45, .sustain = 0.35, .release = 0.2};
    t.gain = 0.34;
    return t;
}

Tone glockenspiel() {
    Tone t;
    t.wave = Wave::Sine;
    t.fmRatio = 2.0;
    t.fmIndex = 0.8;
    // With a sustain of 0 a held note dies away by itself, to about 0.37 after 0.22 s of decay, so
    // long notes fade even while the gate is open.
    t.env = {.attack = 0.002, .decay = 0.22, .sustain = 0.0, .release = 0.15};
    t.gain = 0.1;
    return t;
}

// Shared by all four pieces, which pass 500, 420, 380 and 350, so an edit here reaches every bass
// line; only musicTitle replaces the gain.
Tone sawBass(double cutoff) {
    Tone t;
    t.wave = Wave::Saw;
    t.env = {.attack = 0.004, .decay = 0.14, .sustain = 0.55, .release = 0.03};
    t.gain = 0.42;
    t.cutoff = cutoff;
    t.cutoffEnv = 900.0;
    t.filterDecay = 0.07;
    return t;
}

Tone squareStab() {
    Tone t;
    t.wave = Wave::Square;
    t.env = {.attack = 0.003, .decay = 0.08, .sustain = 0.25, .release = 0.05};
    t.gain = 0.075;
    t.cutoff = 2200.0;
    return t;
}

Tone powerChord() {
    Tone t;
    t.wave = Wave::Saw;
    t.detuneCents = 12.0;
    t.env = {.attack = 0.002, .decay = 0.1, .sustain = 0.45, .release = 0.03};
    t.gain = 0.075;
    t.cutoff = 1300.0;
    t.cutoffEnv = 700.0;
    t.filterDecay = 0.05;
    return t;
}

Tone softPad() {
    Tone t;
    t.wave = Wave::Saw;
    t.detuneCents = 11.0;
    // A gate shorter than the 0.25 s attack never reaches full level: 0.125 s would release from
    // 0.5. Keep the attack short against the chord lengths.
    t.env = {.attack = 0.25, .decay = 1.2, .sustain = 0.75, .release = 0.45};
    t.gain = 0.06;
    t.cutoff = 1100.0;
    return t;
}

}  // namespace

// Sixteen bars: a four-bar verse played twice, then an eight-bar bridge. The bridge ends on A,
// which leads back to the D that opens the verse when the loop restarts.
Signal musicMidsummer() {
    Song song(132.0, 16);
    const std::string melody =
        "F#5/2 A5/2 D6/4 C#6/2 D6/2 A5/4 | E5/2 A5/2 C#6/4 B5/2 C#6/2 E6/4 | "
        "D6/3 C#6/1 B5/4 F#5/2 A5/2 B5/4 | G5/2 A5/2 B5/2 D6/2 B5/4 A5/4 | "
        "F#5/2 A5/2 D6/4 E6/2 F#6/2 E6/4 | C#6/2 E6/2 A6/4 E6/2 C#6/2 A5/4 | "
        "B5/2 D6/2 F#6/4 E6/2 D6/2 C#6/2 B5/2 | D6/4 B5/2 G5/2 A5/8 | "
        "B5/4 r/2 B5/2 A5/2 B5/2 D6/4 | C#6/4 r/2 C#6/2 B5/2 C#6/2 E6/4 | "
        "F#6/6 E6/2 C#6/4 A5/4 | B5/6 C#6/2 D6/4 F#6/4 | "
        "G6/4 F#6/2 E6/2 D6/4 B5/4 | A5/4 C#6/2 E6/2 A6/8 | "
        "F#6/4 E6/2 D6/2 A5/4 F#5/4 | E5/2 F#5/2 A5/2 C#6/2 E6/4 r/4";
    song.addPart(pulseLead(), 0.85, melody);
    // Takes the same string as the lead, so a melody edit changes both parts.
    song.addPart(glockenspiel(), 0.5, melody, 12);

    const std::string verse = octaveEighths("D2", "D3") + octaveEighths("A1", "A2") + octaveEighths("B1", "B2") +
                              octaveEighths("G1", "G2");
    const std::string bridge = octaveEighths("G1", "G2") + octaveEighths("A1", "A2") +
                               octaveEighths("F#1", "F#2") + octaveEighths("B1", "B2") +
                               octaveEighths("G1", "G2") + octaveEighths("A1", "A2") +
                               octaveEighths("D2", "D3") + octaveEighths("A1", "A2");
    song.addPart(sawBass(500.0), 0.8, verse + verse + bridge);

    // Inversions keep the voices close: from d to a, D4 drops to C#4 and F#4 to E4 while A4 stays.
    const std::string d = "D4+F#4+A4", a = "C#4+E4+A4", bm = "D4+F#4+B4", g = "D4+G4+B4", fsm = "C#4+F#4+A4";
    // The chords follow the bass roots bar by bar: D, A, B, G here, and G, A, F#, B, G, A, D, A in
    // the bridge.
    const std::string verseChords = offbeatStabs(d) + offbeatStabs(a) + offbeatStabs(bm) + offbeatStabs(g);
    const std::string bridgeChords = offbeatStabs(g) + offbeatStabs(a) + offbeatStabs(fsm) + offbeatStabs(bm) +
                                     offbeatStabs(g) + offbeatStabs(a) + offbeatStabs(d) + offbeatStabs(a);
    song.addPart(squareStab(), 0.6, verseChords + verseChords + bridgeChords);

    song.addDrums(Drum::Kick, 0.85, "X.....x.x.......");
    const std::string backbeat = "....X.......X...";
    const std::string fill = "....X.......X.xx";
    // Seven plain bars and a fill form an eight-bar pattern, half the song's length; the fill adds
    // hits on steps 15 and 16.
    song.addDrums(Drum::Snare, 0.42, repeat(backbeat, 7) + fill);
    song.addDrums(Drum::ClosedHat, 0.2, "x.o.x.o.x.o.x.o.");
    song.addDrums(Drum::Crash, 0.22, "X..............." + repeat("................", 7));
    return masterMusic(song.render());
}

Signal musicHayabusa() {
    Song song(168.0, 16);
    const std::string melody =
        "E5/2 G5/2 B5/2 E6/4 D6/2 B5/2 G5/2 | C6/3 B5/1 A5/2 G5/2 E5/4 G5/4 | "
        "F#5/2 A5/2 D6/4 C6/2 B5/2 A5/4 | B5/6 A5/2 F#5/4 D5/4 | "
        "E5/2 G5/2 B5/2 E6/4 F#6/2 G6/2 E6/2 | G6/3 F#6/1 E6/2 C6/2 E6/4 G6/4 | "
        "F#6/4 D6/2 A5/2 F#6/2 E6/2 D6/4 | B5/8 r/4 B5/2 D6/2 | "
        "E6/4 D6/2 C6/2 G5/4 C6/4 | D6/4 C6/2 B5/2 A5/4 D6/4 | "
        "E6/2 F#6/2 G6/4 F#6/2 E6/2 B5/4 | E6/6 D6/2 B5/4 G5/4 | "
        "C6/2 E6/2 G6/4 F#6/2 E6/2 C6/4 | D6/2 F#6/2 A6/4 G6/2 F#6/2 D6/4 | "
        "D#6/4 F#6/4 B6/4 A6/2 F#6/2 | D#6/8 B5/4 r/4";
    song.addPart(sawLead(), 0.9, melody);

    const std::string verse = octaveSixteenths("E2", "E3") + octaveSixteenths("C2", "C3") +
                              octaveSixteenths("D2", "D3") + octaveSixteenths("B1", "B2");
    // The doubled E and B bars line up with the repeated em and b chords, giving eight bars after
    // the two four-bar verses.
    const std::string bridge = octaveSixteenths("C2", "C3") + octaveSixteenths("D2", "D3") +
                               repeat(octaveSixteenths("E2", "E3"), 2) + octaveSixteenths("C2", "C3") +
                               octaveSixteenths("D2", "D3") + repeat(octaveSixteenths("B1", "B2"), 2);
    song.addPart(sawBass(420.0), 0.7, verse + verse + bridge);

    // Root, fifth and octave with no third, so b fits both the D5 in the melody's bar 4 and the
    // D#6 in bars 15 and 16.
    const std::string em = "E3+B3+E4", c = "C3+G3+C4", d = "D3+A3+D4", b = "B2+F#3+B3";
    const std::string verseChords = eighthStabs(em) + eighthStabs(c) + eighthStabs(d) + eighthStabs(b);
    const std::string bridgeChords = eighthStabs(c) + eighthStabs(d) + eighthStabs(em) + eighthStabs(em) +
                                     eighthStabs(c) + eighthStabs(d) + eighthStabs(b) + eighthStabs(b);
    song.addPart(powerChord(), 0.7, verseChords + verseChords + bridgeChords);

    song.addDrums(Drum::Kick, 0.9, "X...x...X...x...");
    const std::string backbeat = "....X.......X...";
    const std::string fill = "....X...X.x.xXxX";
    song.addDrums(Drum::Snare, 0.45, repeat(backbeat, 7) + fill);
    song.addDrums(Drum::ClosedHat, 0.16, "xoxoxoxoxoxoxoxo");
    // Hits steps 3, 7, 11 and 15, halfway between the kicks on 1, 5, 9 and 13.
    song.addDrums(Drum::OpenHat, 0.1, "..x...x...x...x.");
    song.addDrums(Drum::Crash, 0.25, "X..............." + repeat("................", 7));
    return masterMusic(song.render());
}

Signal musicTitle() {
    Song song(120.0, 12);
    const std::string melody =
        "D5/2 G5/2 B5/4 A5/2 G5/2 D5/4 | E5/2 G5/2 B5/4 C6/2 B5/2 G5/4 | "
        "E5/2 G5/2 C6/4 B5/2 A5/2 G5/4 | F#5/4 A5/4 D6/8 | "
        "D5/2 G5/2 B5/4 A5/2 B5/2 D6/4 | E6/4 D6/2 B5/2 G5/4 B5/4 | "
        "C6/4 B5/2 A5/2 E5/4 A5/4 | A5/4 F#5/4 D5/8 | "
        "C6/2 B5/2 A5/4 E5/4 A5/4 | D6/2 C6/2 B5/4 A5/4 F#5/4 | "
        "G5/2 A5/2 B5/4 E6/4 D6/4 | C6/4 B5/4 A5/6 r/2";
    song.addPart(electricPiano(), 0.9, melody);
    song.addPart(glockenspiel(), 0.5, melody, 12);

    // The lowest pad note is not always the root: over the E and C bass bars of the verse it stays
    // on G3, so the bass defines the chord. The last bar splits into two chords of 8 units,
    // matched by C2 G2 and D2 A2 in the bass.
    const std::string pads = "G3+B3+D4/16 G3+B3+E4/16 G3+C4+E4/16 F#3+A3+D4/16 "
                             "G3+B3+D4/16 G3+B3+E4/16 G3+C4+E4/16 F#3+A3+D4/16 "
                             "A3+C4+E4/16 F#3+A3+D4/16 G3+B3+E4/16 G3+C4+E4/8 F#3+A3+D4/8";
    song.addPart(softPad(), 1.0, pads);

    // The trailing space matters: this string is joined to itself and to bridgeBass, and without
    // it A2/4 and the next note would run together.
    const std::string verseBass = "G2/4 D3/4 G3/4 D3/4 | E2/4 B2/4 E3/4 B2/4 | C2/4 G2/4 C3/4 G2/4 | "
                                  "D2/4 A2/4 D3/4 A2/4 ";
    const std::string bridgeBass = "A1/4 E2/4 A2/4 E2/4 | D2/4 A2/4 D3/4 A2/4 | E2/4 B2/4 E3/4 B2/4 | "
                                   "C2/4 G2/4 D2/4 A2/4";
    Tone bass = sawBass(380.0);
    // sawBass returns a fresh Tone, so 0.45 replaces its 0.42 for this piece only.
    bass.gain = 0.45;
    song.addPart(bass, 0.85, verseBass + verseBass + bridgeBass);

    song.addDrums(Drum::Kick, 0.7, "X.......x.....x.");
    song.addDrums(Drum::Clap, 0.32, "....x.......x...");
    song.addDrums(Drum::Shaker, 0.16, "o.x.o.x.o.x.o.x.");
    return masterMusic(song.render());
}

Signal musicGameOver() {
    Song song(96.0, 2);
    // Overrides a local copy, so fields not set below, such as gain and vibratoFade, still follow
    // pulseLead.
    Tone lead = pulseLead();
    lead.pulseWidth = 0.5;
    lead.cutoff = 1800.0;
    lead.cutoffEnv = 800.0;
    lead.env = {.attack = 0.01, .decay = 0.5, .sustain = 0.5, .release = 0.25};
    lead.vibratoDepth = 0.25;
    lead.vibratoRate = 5.0;
    lead.vibratoDelay = 0.25;
    // Lead, pad and bass all close with 6 units and a rest of 2, so their last notes end together
    // before the loop restarts.
    song.addPart(lead, 0.95, "G5/3 F5/1 Eb5/4 C5/3 Bb4/1 Ab4/4 | G4/2 B4/2 D5/4 C5/6 r/2");
    song.addPart(softPad(), 1.0, "C4+Eb4+G4/8 Ab3+C4+Eb4/8 | G3+B3+D4/8 C4+Eb4+G4/6 r/2");
    song.addPart(sawBass(350.0), 0.9, "C2/8 Ab1/8 | G1/8 C2/6 r/2");
    song.addDrums(Drum::Tom, 0.55, "X.......x.......|x.......X.......");
    song.addDrums(Drum::Shaker, 0.12, "..o...o...o...o.");
    song.addDrums(Drum::Crash, 0.15, "x...............|................");
    return masterMusic(song.render());
}

}  // namespace synth
