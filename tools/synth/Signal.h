#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/MixRate.h"

namespace synth {

// The rate the game mixes at: a clip made at it plays without conversion.
inline constexpr int kSampleRate = engine::kMixRate;

// A mono sound under construction: floating-point samples at kSampleRate, mixed into a fixed length.
class Signal {
public:
    explicit Signal(std::size_t length);

    static Signal ofSeconds(double seconds);
    static std::size_t toSamples(double seconds);

    std::size_t size() const { return samples_.size(); }
    double at(std::size_t index) const { return samples_[index]; }

    // Mixing past the end is an authoring error: it would cut a tail and click, so it throws.
    void add(std::size_t index, double value);
    void mix(const Signal& other, std::size_t offset, double gain);

    double peak() const;
    void scale(double factor);
    void normalize(double peakLevel);
    // Rounds the loudest peaks off so drum hits do not decide the level of a whole song.
    void softClip(double drive);

    // Rounded 16-bit samples; values are limited to +-32767 so nothing ever touches full scale.
    std::vector<std::int16_t> toPcm16() const;

private:
    std::vector<double> samples_;
};

}  // namespace synth
