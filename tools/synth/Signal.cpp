/*
 * Holds a mono sound in a buffer whose length is set at construction, and converts it to 16-bit
 * samples. Sounds are summed through add(), which mix() also uses, so each index is checked and
 * the sums may go beyond 1.0. The level is brought down afterwards by scale(), normalize() or
 * softClip(), and toPcm16() clamps whatever still exceeds the range.
 */
#include "tools/synth/Signal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace synth {

Signal::Signal(std::size_t length) : samples_(length, 0.0) {}

Signal Signal::ofSeconds(double seconds) { return Signal(toSamples(seconds)); }

std::size_t Signal::toSamples(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

void Signal::add(std::size_t index, double value) {
    if (index >= samples_.size()) {
        throw std::out_of_range("sound overruns its length at sample " + std::to_string(index) + " of " +
                                std::to_string(samples_.size()));
    }
    samples_[index] += value;
}

// An overrun throws partway, with the samples that did fit already mixed in.
void Signal::mix(const Signal& other, std::size_t offset, double gain) {
    for (std::size_t i = 0; i < other.size(); ++i) {
        add(offset + i, other.at(i) * gain);
    }
}

double Signal::peak() const {
    double result = 0.0;
    for (double s : samples_) {
        result = std::max(result, std::fabs(s));
    }
    return result;
}

void Signal::scale(double factor) {
    for (double& s : samples_) {
        s *= factor;
    }
}

void Signal::normalize(double peakLevel) {
    const double current = peak();
    if (current <= 0.0) {
        throw std::runtime_error("cannot normalize a silent sound");
    }
    scale(peakLevel / current);
}

// Normalizing first makes drive act the same at any input level, and dividing by tanh(drive)
// returns the peak to 1.0. With drive 2, a sample at 0.5 rises to about 0.79. Silence throws, as
// in normalize().
void Signal::softClip(double drive) {
    normalize(1.0);
    const double norm = std::tanh(drive);
    for (double& s : samples_) {
        s = std::tanh(drive * s) / norm;
    }
}

std::vector<std::int16_t> Signal::toPcm16() const {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples_.size());
    for (double s : samples_) {
        const double v = std::clamp(std::round(s * 32767.0), -32767.0, 32767.0);
        pcm.push_back(static_cast<std::int16_t>(v));
    }
    return pcm;
}

}  // namespace synth
