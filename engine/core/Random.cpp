/*
 * Draws floats and ints from one shared four-word state, so results depend on the seed and on the
 * order of calls.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// splitmix64 seeding into xoshiro256**: small, fast and the same on every platform.
std::uint64_t g_state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};

std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t Next() {
    const std::uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    const std::uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}
} // namespace

void Random::InitState(std::uint64_t seed) {
    for (auto& s : g_state) {
        // Stepping before mixing gives the four words distinct values, so even seed 0 avoids the
        // all-zero state, from which Next would return only zeros.
        seed += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        s = z ^ (z >> 31);
    }
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min)
        return min;
    // Widened before subtracting, as INT_MIN to INT_MAX would overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    __extension__ using Wide = unsigned __int128;
    // The high half is floor(draw * span / 2^64), hence below span: for span 6, a draw of 2^63
    // gives 3.
    const Wide wide = static_cast<Wide>(Next()) * span;
    return static_cast<int>(min + static_cast<std::int64_t>(wide >> 64));
}

} // namespace engine
