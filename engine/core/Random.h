#pragma once
#include <cstdint>

namespace engine {

// Small, fast, reproducible generator (PCG32): same seed, same sequence on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();
    // [0, 1)
    double NextDouble() { return Next() * (1.0 / 4294967296.0); }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// The engine's random numbers. Game-changing draws come from the seeded generator; cosmetic ones
// (sparkles, shake) from a second one, so a replay with the same seed stays exact.
class Random {
public:
    static void InitState(uint64_t seed);
    // Whole numbers in [min, max): the maximum is excluded; min when max <= min.
    static int Range(int min, int max);
    // Floats in [min, max]: both ends included.
    static float Range(float min, float max);
    // [0, 1]
    static float value();
    static Rng& Cosmetic();
    static Rng& Game();
};

}  // namespace engine
