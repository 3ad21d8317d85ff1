#pragma once
#include <span>

namespace engine {

// Windows applied to the samples before the transform, as the spectrum readers name them.
enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

// A magnitude spectrum of mixed sound.
class Spectrum {
public:
    // Sizes a spectrum may have: a power of two from 64 to 8192.
    static bool IsValidSize(size_t size);

    // Windows the 2 × out.size() samples of `signal` (oldest first), transforms them and writes the magnitude of
    // bins 0 .. out.size() − 1 (0 Hz up to just below half the sample rate) into `out`. A sine of amplitude A
    // whose frequency sits on a bin reads about A there, whatever the window. `out.size()` must be a power of two.
    static void Compute(std::span<const float> signal, FFTWindow window, std::span<float> out);

    // The window's value at sample i of n.
    static float Window(FFTWindow window, size_t i, size_t n);
};

}  // namespace engine
