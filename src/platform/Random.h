#pragma once
// The shared random generator. Its output is mapped to ranges with our own arithmetic (the standard
// distributions differ between library implementations), so a seed replays the same battle on
// every build.

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint32_t nextU32();
    // Integer in [min, max): the top is excluded; max <= min gives min.
    int range(int min, int max);
    // Real in [min, max]: both ends included.
    float range(float min, float max);
    // Real in [0, 1].
    float value();

private:
    std::uint64_t seed_ = 1;
    std::uint64_t s_[4] = {};
};

// The process-wide generator the game uses.
Random& random();

} // namespace platform
