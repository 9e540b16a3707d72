// The sounds made in code: every one is there and audible, the loops join without a click, and
// clip names find their sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthClips.h"

namespace mb {
namespace {

constexpr int kRate = 44100;

float peak(const std::vector<float>& s) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

TEST(SynthClips, EverySoundIsAudibleAndInRange) {
    for (const std::string& name : synthSoundNames()) {
        std::vector<float> s = synthesize(name, kRate);
        ASSERT_FALSE(s.empty()) << name;
        EXPECT_GT(peak(s), 0.3f) << name;
        EXPECT_LE(peak(s), 1.0f) << name;
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); })) << name;
    }
    EXPECT_TRUE(synthesize("nothing", kRate).empty());
}

TEST(SynthClips, TheEngineNotesRiseAndTheBeastStompsLowerThanTheRobotSteps) {
    // Zero crossings a second: the pitch of each.
    auto crossings = [](const std::vector<float>& s) {
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
        return n;
    };
    int low = crossings(synthesize("engine_low", kRate)), mid = crossings(synthesize("engine_mid", kRate)),
        high = crossings(synthesize("engine_high", kRate));
    EXPECT_LT(low, mid);
    EXPECT_LT(mid, high);
    EXPECT_GT(synthesize("stomp", kRate).size(), synthesize("footstep", kRate).size());
}

TEST(SynthClips, TheSameSoundEveryRun) { EXPECT_EQ(synthesize("explosion", kRate), synthesize("explosion", kRate)); }

TEST(SynthClips, LoopsJoinWithoutAJump) {
    for (const char* name : {"engine", "engine_low", "engine_mid", "engine_high", "music"}) {
        std::vector<float> s = synthesize(name, kRate);
        ASSERT_GT(s.size(), 2u);
        // The step from the last sample back to the first is no bigger than steps inside the sound.
        float largestStep = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), largestStep) << name;
    }
    // The music is a whole number of beats at 120 a minute.
    EXPECT_EQ(synthesize("music", kRate).size(), static_cast<std::size_t>(8 * kRate));
}

TEST(SynthClips, ClipNamesFindTheirSound) {
    const std::pair<const char*, const char*> cases[] = {
        {"click", "click"},       {"horn", "horn"},           {"CarHorn", "horn"},
        {"bgMusic", "music"},     {"explosion2", "explosion"}, {"typing", "typing"},
        {"TypeSound", "typing"},  {"gunshot", "hit"},          {"engine_loop", "engine"},
        {"whatever", "click"},    {"", "click"},
    };
    for (const auto& [clip, sound] : cases) EXPECT_EQ(synthSoundFor(clip), sound) << clip;
}

}  // namespace
}  // namespace mb
