/*
 * Produces a repeatable sequence from a seed. Every draw goes through next(), so the order and
 * number of calls decide all later results.
 */
#include "platform/Random.h"

#include <cmath>

namespace mb {
namespace {

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    state_[0] = splitmix(x);
    // The second call continues from the x the first one advanced, so the two words differ and
    // can't both be zero, a state the generator would never leave.
    state_[1] = splitmix(x);
}

// xoroshiro128+, upper 32 bits.
std::uint32_t Random::next() {
    std::uint64_t s0 = state_[0], s1 = state_[1];
    std::uint64_t result = s0 + s1;
    s1 ^= s0;
    state_[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    state_[1] = (s1 << 37) | (s1 >> 27);
    return static_cast<std::uint32_t>(result >> 32);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits first, as max - min can overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // With a span of 10 the limit is 4294967290, and the six draws from there up are repeated. One
    // call may thus use several numbers of the sequence.
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

// 24 bits fit a float exactly, and the largest, 16777215, gives exactly 1.
float Random::value() { return static_cast<float>(next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

Quat Random::rotation() {
    // Uniform on the sphere of unit quaternions (Shoemake).
    float u1 = value(), u2 = value() * 2.0f * kPi, u3 = value() * 2.0f * kPi;
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quat{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace mb
