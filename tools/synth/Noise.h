#pragma once

#include <cstdint>

namespace synth {

// White noise from a fixed seed (xorshift32), so every build writes the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed);

    // Uniform in [-1, 1).
    double next();

private:
    std::uint32_t state_;
};

}  // namespace synth
