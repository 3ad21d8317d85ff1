#pragma once
#include <span>
#include <vector>

#include "engine/audio/Spectrum.h"
#include "engine/core/Component.h"

namespace engine {

// Where the world is heard from (one on the main camera). Its spectrum is that of everything mixed.
class AudioListener : public Component {
public:
    // The magnitude spectrum of the last mixed output of `channel` (0 left, 1 right): samples.size() bins (a power
    // of two from 64 to 8192) from 0 Hz up to half the mix rate. Silence headless; zeros for a size out of range.
    static void GetSpectrumData(std::span<float> samples, int channel, FFTWindow window);
    static void GetSpectrumData(std::vector<float>& samples, int channel, FFTWindow window) {
        GetSpectrumData(std::span<float>(samples), channel, window);
    }
};

}  // namespace engine
