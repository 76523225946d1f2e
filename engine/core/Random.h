#pragma once
// Uniform random numbers for gameplay. One process-wide generator, seedable so that tests
// and automation runs repeat exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Inclusive of both ends.
    static float Range(float min, float max);
    // Exclusive of max; returns min when max <= min.
    static int Range(int min, int max);
    // In [0, 1].
    static float value();
};

} // namespace engine
