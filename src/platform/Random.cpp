/*
 * Expands one 64-bit seed into four words of generator state and maps 32-bit draws onto integers
 * and reals. Both ranges and value() draw through nextU32, which advances the state. A replay
 * therefore needs the same seed and the same order of calls.
 */
#include "platform/Random.h"

namespace platform {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
} // namespace

// The generator must not start from all zeros; splitmix gives a usable state even for seed 0.
void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& s : s_)
        s = splitmix(x);
}

// xoshiro256**
std::uint32_t Random::nextU32() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return static_cast<std::uint32_t>(result >> 32);
}

int Random::range(int min, int max) {
    // An empty range takes no draw, so the sequence does not move on.
    if (max <= min)
        return min;
    // Widened first, since max - min can overflow int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing here.
    const std::uint64_t r = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
    // range(1, 7) has span 6: a draw of 0x80000000 gives r = 3, so the result is 4.
    return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::value() {
    // 24 bits: every value in [0, 1] is a float, both ends reachable.
    return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

Random& random() {
    static Random shared;
    return shared;
}

} // namespace platform
