#include "engine/audio/CombatClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/SynthNoise.h"

namespace mb {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Noise through a one-pole low-pass whose cut-off and loudness follow the envelope, plus a
// falling tone: the shape of every weapon sound here.
struct Shot {
    float seconds;
    float attack;      // seconds to full loudness
    float decay;       // e-folding time of the loudness, seconds
    float lowpass0;    // filter coefficient at the start (0..1, 1 = no filtering)
    float lowpass1;    // and at the end
    float tone0, tone1;  // Hz of the tone at the start and the end (0: none)
    float toneMix;
    std::uint32_t seed;
};

std::vector<float> render(const Shot& s, int rate) {
    const auto n = static_cast<std::size_t>(s.seconds * static_cast<float>(rate));
    std::vector<float> out(n);
    SynthNoise noise(s.seed);
    float filtered = 0.0f, phase = 0.0f, peak = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float along = t / s.seconds;
        const float env = std::min(1.0f, t / std::max(s.attack, 1e-4f)) * std::exp(-t / s.decay);
        const float k = s.lowpass0 + (s.lowpass1 - s.lowpass0) * along;
        filtered += k * (noise.next() - filtered);
        const float freq = s.tone0 + (s.tone1 - s.tone0) * along;
        phase += freq / static_cast<float>(rate);
        const float tone = s.tone0 > 0.0f ? std::sin(kTwoPi * phase) : 0.0f;
        out[i] = env * ((1.0f - s.toneMix) * filtered + s.toneMix * tone);
        peak = std::max(peak, std::fabs(out[i]));
    }
    if (peak > 0.0f)
        for (float& x : out) x *= 0.8f / peak;
    return out;
}

}  // namespace

const std::vector<std::string>& combatSoundNames() {
    static const std::vector<std::string> names{"rifle", "cannon", "rocket", "missile"};
    return names;
}

std::vector<float> synthesizeCombat(std::string_view sound, int rate) {
    if (rate <= 0) return {};
    if (sound == "rifle") return render({0.18f, 0.001f, 0.03f, 0.9f, 0.3f, 900.0f, 300.0f, 0.15f, 11u}, rate);
    if (sound == "cannon") return render({0.6f, 0.002f, 0.12f, 0.5f, 0.05f, 120.0f, 45.0f, 0.45f, 23u}, rate);
    if (sound == "rocket") return render({0.8f, 0.04f, 0.3f, 0.25f, 0.6f, 0.0f, 0.0f, 0.0f, 37u}, rate);
    if (sound == "missile") return render({1.0f, 0.08f, 0.45f, 0.15f, 0.7f, 300.0f, 900.0f, 0.25f, 41u}, rate);
    return {};
}

}  // namespace mb
