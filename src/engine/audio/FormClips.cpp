#include "engine/audio/FormClips.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthNoise.h"

namespace mb {
namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kSeconds = 2.2f;
constexpr float kSwap = 0.8f;  // when the parts have folded away (FormMorph's fold)

// A struck metal plate: a few inharmonic partials dying fast.
float clank(float t) {
    if (t < 0.0f) return 0.0f;
    const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.09f);
    return env * (0.6f * std::sin(kTwoPi * 410.0f * t) + 0.35f * std::sin(kTwoPi * 1130.0f * t) +
                  0.25f * std::sin(kTwoPi * 2370.0f * t));
}

std::vector<float> morph(int rate) {
    const auto n = static_cast<std::size_t>(kSeconds * static_cast<float>(rate));
    std::vector<float> out(n);
    SynthNoise noise(53u);
    float phase = 0.0f, air = 0.0f, peak = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The servo: a buzzy tone rising an octave and a half while the parts fold, falling back as
        // they unfold, with a wobble.
        const float rise = t < kSwap ? t / kSwap : std::max(0.0f, 1.0f - (t - kSwap) / 1.0f);
        const float freq = 140.0f * std::exp2(1.5f * rise) * (1.0f + 0.03f * std::sin(kTwoPi * 9.0f * t));
        phase += freq / static_cast<float>(rate);
        const float p = phase - std::floor(phase);
        const float buzz = 0.6f * std::sin(kTwoPi * p) + 0.25f * (2.0f * p - 1.0f);
        const float servoEnv = std::min(1.0f, t / 0.05f) * (t < 1.8f ? 1.0f : std::max(0.0f, (kSeconds - t) / 0.4f));
        // The whoosh: noise through a low-pass that opens towards the swap.
        const float open = std::exp(-std::pow((t - kSwap) / 0.18f, 2.0f));
        air += (0.05f + 0.5f * open) * (noise.next() - air);
        const float sample = 0.35f * servoEnv * buzz + 0.9f * open * air + 0.8f * clank(t - 1.45f) + 0.6f * clank(t - 1.7f);
        out[i] = sample;
        peak = std::max(peak, std::fabs(sample));
    }
    if (peak > 0.0f)
        for (float& x : out) x *= 0.75f / peak;
    return out;
}

}  // namespace

const std::vector<std::string>& formSoundNames() {
    static const std::vector<std::string> names{"morph"};
    return names;
}

std::vector<float> synthesizeForm(std::string_view sound, int sampleRate) {
    if (sampleRate <= 0) return {};
    if (sound == "morph") return morph(sampleRate);
    return {};
}

}  // namespace mb
