// The weapons' sounds and the form change's: each is audible, in range, as long as its clip in
// assets.json says, and the clip names reach them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/CombatClips.h"
#include "engine/audio/FormClips.h"
#include "engine/audio/SynthClips.h"

namespace mb {
namespace {

constexpr int kRate = 44100;

TEST(CombatSounds, EachIsAudibleInRangeAndAsLongAsItsClip) {
    std::ifstream in(std::string(MB_ASSET_DIR) + "/assets.json");
    const nlohmann::json assets = nlohmann::json::parse(in);
    std::vector<std::string> names = combatSoundNames();
    names.insert(names.end(), formSoundNames().begin(), formSoundNames().end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(synthSoundFor(name), name);
        const std::vector<float> s = synthesize(name, kRate);
        ASSERT_FALSE(s.empty());
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
        bool listed = false;
        for (const auto& clip : assets["clips"])
            if (clip["name"] == name) {
                listed = true;
                EXPECT_NEAR(static_cast<double>(s.size()) / kRate, clip["length"].get<double>(), 0.01);
            }
        EXPECT_TRUE(listed);
    }
    EXPECT_EQ(synthesize("rifle", kRate), synthesize("rifle", kRate));
}

}  // namespace
}  // namespace mb
