/*
 * Turns the newest samples of a signal into magnitudes per frequency bin. Compute weights each
 * sample with Window, runs the in-place transform and scales the lower half of the result by the
 * window's sum. Neither Compute nor Fft checks for a power of two, so the caller must, for which
 * IsValidSize serves.
 */
#include "engine/audio/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace engine {

namespace {

// In-place iterative radix-2 transform; n is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, j being i with its bits mirrored: for n = 8, 1
    // swaps with 4 and 3 with 6. The test i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of len / 2 into ones of len, which relies on the reversed
    // order above.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

bool Spectrum::IsValidSize(size_t size) { return size >= 64 && size <= 8192 && (size & (size - 1)) == 0; }

float Spectrum::Window(FFTWindow window, size_t i, size_t n) {
    // Also keeps the divisor n - 1 below from being zero.
    if (n < 2) return 1.0f;
    const double x = static_cast<double>(i) / static_cast<double>(n - 1);
    const double tau = 2.0 * std::numbers::pi;
    switch (window) {
        case FFTWindow::Rectangular:
            return 1.0f;
        case FFTWindow::Triangle:
            return static_cast<float>(1.0 - std::abs(2.0 * x - 1.0));
        case FFTWindow::Hamming:
            return static_cast<float>(0.54 - 0.46 * std::cos(tau * x));
        case FFTWindow::Hanning:
            return static_cast<float>(0.5 - 0.5 * std::cos(tau * x));
        case FFTWindow::Blackman:
            return static_cast<float>(0.42 - 0.5 * std::cos(tau * x) + 0.08 * std::cos(2 * tau * x));
        case FFTWindow::BlackmanHarris:
            return static_cast<float>(0.35875 - 0.48829 * std::cos(tau * x) + 0.14128 * std::cos(2 * tau * x) -
                                      0.01168 * std::cos(3 * tau * x));
    }
    return 1.0f;
}

void Spectrum::Compute(std::span<const float> signal, FFTWindow window, std::span<float> out) {
    const size_t bins = out.size();
    const size_t n = bins * 2;
    if (bins == 0) return;
    std::vector<std::complex<double>> buf(n);
    double gain = 0;
    // A short signal is padded with silence in front: the newest samples stay at the end.
    const size_t have = std::min(signal.size(), n);
    // With 100 samples and 64 bins n is 128 and pad 28, so buf[28] takes signal[0]; a longer
    // signal gives only its last 128.
    const size_t pad = n - have;
    for (size_t i = 0; i < n; ++i) {
        const double w = Window(window, i, n);
        gain += w;
        const double s = i < pad ? 0.0 : signal[signal.size() - have + (i - pad)];
        buf[i] = {s * w, 0.0};
    }
    Fft(buf);
    // Dividing by half the window's sum makes a bin-centred sine read its amplitude.
    const double scale = gain > 0 ? 2.0 / gain : 0.0;
    // A sine splits evenly between bin k and its mirror n - k, and only k is kept, hence the 2:
    // amplitude 0.5 over 128 unweighted samples gives 32, and 32 * 2 / 128 is 0.5 again.
    for (size_t k = 0; k < bins; ++k) out[k] = static_cast<float>(std::abs(buf[k]) * scale);
}

}  // namespace engine
