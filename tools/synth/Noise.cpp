#include "tools/synth/Noise.h"

namespace synth {

// xorshift never leaves zero, so a zero seed is replaced by a fixed non-zero one.
Noise::Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

}  // namespace synth
