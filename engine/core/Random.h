#pragma once
// The one seeded generator. Same seed, same draws, on every platform: the
// mapping to ranges is ours, not the standard library's distributions.

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed);

    /// Uniform integer in [lo, hi): the upper bound is excluded; hi <= lo gives lo.
    int Range(int lo, int hi);
    /// Uniform float in [lo, hi]: both ends included.
    float Range(float lo, float hi);
    /// Uniform float in [0, 1], both ends included.
    float Value();

    uint64_t NextU64();

private:
    uint64_t s_[4] = {};
};

}  // namespace eng
