#pragma once
// The one random generator of a run, seeded, so a test or a replay repeats exactly.

#include <cstdint>

#include "platform/Math.h"

namespace mb {

class Random {
public:
    explicit Random(std::uint64_t seed = 12345) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint32_t next();
    // A whole number from the half-open range [min, max): range(100, 2000) gives 100 to 1999.
    // An empty range (max <= min) gives min.
    int range(int min, int max);
    // A number from the closed range [min, max].
    float range(float min, float max);
    float value();  // [0, 1]
    Quat rotation();  // uniformly distributed

    // Where the sequence stands, so that a replay can go on from the same place.
    struct State {
        std::uint64_t seed = 0;
        std::uint64_t s0 = 0, s1 = 0;
        bool operator==(const State&) const = default;
    };
    State state() const { return {seed_, state_[0], state_[1]}; }
    void restore(const State& s) {
        seed_ = s.seed;
        state_[0] = s.s0;
        state_[1] = s.s1;
    }

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_[2] = {0, 0};
};

}  // namespace mb
