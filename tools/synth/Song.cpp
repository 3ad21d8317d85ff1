/*
 * Turns text notation into timed notes and drum hits, then renders them as one loop. addPart() and
 * addDrums() parse at once and store events placed on a grid of sixteenth steps, already repeated
 * to fill the song; render() later converts steps to samples and sums each part into a single
 * Signal. Step length and song length are fixed by the constructor, and both parsing and rendering
 * depend on them. Sounds that would cross the end are shortened, because Signal::add() throws past
 * it.
 */
#include "tools/synth/Song.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace synth {

namespace {

constexpr int kStepsPerBar = 16;

// The views point into text, so they are valid only as long as the caller's string. Runs of
// separators yield no empty tokens.
std::vector<std::string_view> splitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '|')) {
            ++i;
        }
        const std::size_t begin = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '|') {
            ++i;
        }
        if (i > begin) {
            tokens.push_back(text.substr(begin, i - begin));
        }
    }
    return tokens;
}

// Accepts digits only, so a sign is an error, as are an empty length and zero. The whole token is
// passed in just for the error message.
int parseLength(std::string_view text, std::string_view token) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            throw std::invalid_argument("bad note length in '" + std::string(token) + "'");
        }
        value = value * 10 + (c - '0');
    }
    if (text.empty() || value <= 0) {
        throw std::invalid_argument("bad note length in '" + std::string(token) + "'");
    }
    return value;
}

}  // namespace

// The natural's semitone above C is shifted by an optional '#' or 'b', and exactly one octave
// digit from 0 to 8 must end the name.
int parsePitch(std::string_view name) {
    static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("bad pitch '" + std::string(name) + "'");
    }
    int pitch = kPitchClass[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++pitch;
        ++i;
    } else if (name[i] == 'b') {
        --pitch;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') {
        throw std::invalid_argument("bad pitch '" + std::string(name) + "'");
    }
    // Octave 4 starts at (4 + 1) * 12 = 60, so Bb3 gives 48 + 11 - 1 = 58. An accidental may cross
    // the octave: B#4 gives 72, the same as C5.
    return (name[i] - '0' + 1) * 12 + pitch;
}

std::string repeat(std::string_view text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
        result += ' ';
    }
    return result;
}

// A beat is four steps, so at 120 bpm there are 480 steps a minute and each lasts an eighth of a
// second. Rounding the step to whole samples keeps every step equal and the loop an exact multiple
// of it.
Song::Song(double bpm, int bars)
    : stepSamples_(static_cast<std::size_t>(std::llround(kSampleRate * 60.0 / (bpm * 4.0)))),
      steps_(bars * kStepsPerBar) {
    if (bpm <= 0.0 || bars <= 0) {
        throw std::invalid_argument("a song needs a tempo and at least one bar");
    }
}

std::vector<Song::Note> Song::parseNotes(std::string_view notation, int transpose) const {
    std::vector<Note> notes;
    int step = 0;
    for (std::string_view token : splitTokens(notation)) {
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos) {
            throw std::invalid_argument("note without length '" + std::string(token) + "'");
        }
        const int length = parseLength(token.substr(slash + 1), token);
        const std::string_view pitches = token.substr(0, slash);
        // A rest stores no note but still advances the step count below.
        if (pitches != "r") {
            Note note{step, length, {}};
            std::size_t begin = 0;
            // The min() turns "no more '+'" into the end of the text, after which begin passes the
            // size and the loop stops. The <= lets an empty pitch, as in "D4+/2", reach
            // parsePitch() and throw.
            while (begin <= pitches.size()) {
                const std::size_t plus = std::min(pitches.find('+', begin), pitches.size());
                note.pitches.push_back(parsePitch(pitches.substr(begin, plus - begin)) + transpose);
                begin = plus + 1;
            }
            notes.push_back(std::move(note));
        }
        step += length;
    }
    // In a song of 128 steps a part of 32 plays four times, while one of 48 is rejected. A part
    // longer than the song also leaves a remainder and throws.
    if (step == 0 || steps_ % step != 0) {
        throw std::invalid_argument("part of " + std::to_string(step) + " steps does not divide a song of " +
                                    std::to_string(steps_));
    }
    // Repeat to fill the song.
    const std::size_t once = notes.size();
    // The count was taken before this loop because notes grows inside it; only the first pass is
    // copied.
    for (int offset = step; offset < steps_; offset += step) {
        for (std::size_t i = 0; i < once; ++i) {
            Note copy = notes[i];
            copy.step += offset;
            notes.push_back(std::move(copy));
        }
    }
    return notes;
}

std::vector<Song::Hit> Song::parseHits(std::string_view pattern) const {
    std::vector<Hit> hits;
    int step = 0;
    // Separators use continue to skip the step count at the bottom, whereas '.' breaks out of the
    // switch and so takes up a silent step.
    for (char c : pattern) {
        switch (c) {
            case ' ':
            case '|':
            case '\n':
                continue;
            case 'X':
                hits.push_back({step, 1.0});
                break;
            case 'x':
                hits.push_back({step, 0.75});
                break;
            case 'o':
                hits.push_back({step, 0.45});
                break;
            case '.':
                break;
            default:
                throw std::invalid_argument(std::string("bad drum step '") + c + "'");
        }
        ++step;
    }
    if (step == 0 || steps_ % step != 0) {
        throw std::invalid_argument("drum part of " + std::to_string(step) + " steps does not divide a song of " +
                                    std::to_string(steps_));
    }
    const std::size_t once = hits.size();
    for (int offset = step; offset < steps_; offset += step) {
        for (std::size_t i = 0; i < once; ++i) {
            hits.push_back({hits[i].step + offset, hits[i].velocity});
        }
    }
    return hits;
}

// Bad notation throws here rather than in render(), and the part is then not stored.
void Song::addPart(const Tone& voice, double legato, std::string_view notation, int transpose) {
    parts_.push_back({voice, legato, parseNotes(notation, transpose)});
}

void Song::addDrums(Drum drum, double gain, std::string_view pattern) {
    drums_.push_back({drum, gain, parseHits(pattern)});
}

void Song::renderPart(Signal& out, const Part& part) const {
    const double stepSeconds = static_cast<double>(stepSamples_) / kSampleRate;
    const std::size_t end = lengthSamples();
    for (const Note& note : part.notes) {
        const std::size_t start = static_cast<std::size_t>(note.step) * stepSamples_;
        // Room left before the loop point, less a sample of rounding margin.
        const double room = static_cast<double>(end - start - 1) / kSampleRate;
        Tone tone = part.voice;
        tone.at = static_cast<double>(start) / kSampleRate;
        tone.gate = note.length * stepSeconds * part.legato;
        // The release gives way first, to at most half the room, and the gate takes the rest. With
        // 0.2 s of room, a gate of 0.25 s and a release of 0.3 s both become 0.1 s, so the note
        // still fades out instead of being cut.
        if (tone.gate + tone.env.release > room) {
            tone.env.release = std::min(tone.env.release, room * 0.5);
            tone.gate = room - tone.env.release;
        }
        // Chord notes share timing and envelope, and each sounds at the voice's full gain, so a
        // chord is louder than a single note.
        for (int pitch : note.pitches) {
            tone.freq = noteFrequency(pitch);
            addTone(out, tone);
        }
    }
}

void Song::renderDrums(Signal& out, const DrumPart& part) const {
    // The drum sound is made once per part and reused, scaled by velocity, for each hit.
    const Signal hit = drumHit(part.drum);
    const std::size_t end = lengthSamples();
    const std::size_t fade = Signal::toSamples(0.01);
    for (const Hit& h : part.hits) {
        const std::size_t start = static_cast<std::size_t>(h.step) * stepSamples_;
        // Parsed steps all lie below steps_, so start is below end and the subtraction cannot
        // wrap.
        const std::size_t count = std::min(hit.size(), end - start);
        for (std::size_t i = 0; i < count; ++i) {
            // A hit that would ring past the loop point is faded out just before it.
            const std::size_t left = count - i;
            // Only a hit that was cut short is tapered. The factor falls over the last 10 ms to 1
            // / fade on the final sample.
            const double taper =
                count < hit.size() && left < fade ? static_cast<double>(left) / static_cast<double>(fade) : 1.0;
            out.add(start + i, hit.at(i) * h.velocity * part.gain * taper);
        }
    }
}

// Parts are summed without any levelling, so the peak may exceed 1.0 and is left for the caller to
// handle.
Signal Song::render() const {
    Signal out(lengthSamples());
    for (const Part& part : parts_) {
        renderPart(out, part);
    }
    for (const DrumPart& part : drums_) {
        renderDrums(out, part);
    }
    return out;
}

}  // namespace synth
