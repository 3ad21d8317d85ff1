#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/Drum.h"
#include "tools/synth/Signal.h"
#include "tools/synth/Voice.h"

namespace synth {

// A loop of whole bars in 4/4, written on a grid of sixteenth notes.
//
// Note parts are written as space-separated tokens "pitch/steps": "F#5/2", "Bb3/4", chords joined by '+'
// ("D4+F#4+A4/2") and rests as "r/4"; '|' may separate bars. Drum parts are one character per step:
// 'X' accent, 'x' normal, 'o' soft, '.' nothing; spaces and '|' are ignored. A part shorter than the song
// repeats, so it must divide the song's length.
//
// The rendered loop is exactly bars * 16 steps long, and no note or hit sounds past its end: tails are
// shortened to fit, so the file's last sample leads cleanly back into its first.
class Song {
public:
    Song(double bpm, int bars);

    // `voice` gives the sound; its at, gate and freq are set per note. `legato` is the held fraction of a
    // note's length; `transpose` shifts every pitch by semitones.
    void addPart(const Tone& voice, double legato, std::string_view notation, int transpose = 0);
    void addDrums(Drum drum, double gain, std::string_view pattern);

    std::size_t stepSamples() const { return stepSamples_; }
    std::size_t lengthSamples() const { return stepSamples_ * static_cast<std::size_t>(steps_); }

    Signal render() const;

private:
    struct Note {
        int step;
        int length;
        std::vector<int> pitches;
    };
    struct Part {
        Tone voice;
        double legato;
        std::vector<Note> notes;
    };
    struct Hit {
        int step;
        double velocity;
    };
    struct DrumPart {
        Drum drum;
        double gain;
        std::vector<Hit> hits;
    };

    std::vector<Note> parseNotes(std::string_view notation, int transpose) const;
    std::vector<Hit> parseHits(std::string_view pattern) const;
    void renderPart(Signal& out, const Part& part) const;
    void renderDrums(Signal& out, const DrumPart& part) const;

    std::size_t stepSamples_;
    int steps_;
    std::vector<Part> parts_;
    std::vector<DrumPart> drums_;
};

// Parses "C4", "F#5", "Bb1" into a MIDI note number (C4 = 60); throws on anything else.
int parsePitch(std::string_view name);

// `text` written `times` times, for repeated bars.
std::string repeat(std::string_view text, int times);

}  // namespace synth
