#pragma once

#include <cstdint>

namespace engine {

// The one random generator of a world (xoshiro256**, seeded by splitmix64), so that a headless run
// with the same seed and inputs gives the same result on every machine.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    // [0, 1)
    double NextDouble() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // [min, max) for floats; min when max <= min.
    float Range(float min, float max);
    // [min, max) for integers; min when max <= min.
    int Range(int min, int max);
    // [min, max], both ends included.
    int RangeInclusive(int min, int max);
    float Value() { return static_cast<float>(NextDouble()); }

  private:
    std::uint64_t s_[4];
};

}  // namespace engine
