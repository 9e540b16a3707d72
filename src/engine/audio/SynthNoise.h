#pragma once
// A small fixed-seed noise source for the sounds made in code: the same sounds every run.

#include <cstdint>

namespace mb {

class SynthNoise {
public:
    explicit SynthNoise(std::uint32_t seed = 0x9e3779b9u) : state_(seed) {}
    // The next value, in -1..1.
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

}  // namespace mb
