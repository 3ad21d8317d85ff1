/*
 * Implements the generator and two process-wide instances of it, one for game draws and one for
 * cosmetic ones. Both Range overloads and value() advance the game generator, so adding, removing
 * or reordering such calls changes every later game draw. InitState reseeds both from one number.
 */
#include "engine/core/Random.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
constexpr uint64_t kGameSeed = 1;
constexpr uint64_t kCosmeticSeed = 2;
// Back to the generators' first seeds, so a case draws the same numbers whatever ran before it.
const bool registered = ProcessState::Register("Random", [] {
    Random::Game().Seed(kGameSeed);
    Random::Cosmetic().Seed(kCosmeticSeed);
});
}  // namespace

void Rng::Seed(uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through its full 2^64 period; seed 1 gives 3.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += seed;
    Next();
}

uint32_t Rng::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift in 0..31: with rot 0 it would otherwise be 32, which is
    // undefined for a 32-bit value.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

Rng& Random::Game() {
    static Rng rng(kGameSeed);
    return rng;
}

Rng& Random::Cosmetic() {
    static Rng rng(kCosmeticSeed);
    return rng;
}

void Random::InitState(uint64_t seed) {
    Game().Seed(seed);
    Cosmetic().Seed(seed ^ 0x9e3779b97f4a7c15ULL);
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (max <= min) return min;
    // Widening first avoids int overflow when the ends are far apart. For Range(3, 7) the span is
    // 4, and a draw of 0.99 gives 3.96, cut to 3, so 6.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Game().NextDouble() * static_cast<double>(span)));
}

float Random::Range(float min, float max) {
    // Inclusive of both ends: draw in [0, 1] with 2^24 + 1 steps.
    double t = static_cast<double>(Game().Next() % 16777217u) / 16777216.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
