// The record of the sounds played: counted whole, kept in part, so that a long run does not grow.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Audio.h"
#include "platform/PlatformTypes.h"

namespace mb::test {
namespace {

// Found by the soak: every sound was kept, and the briefing types a sound per letter.
TEST(AudioRecord, CountsEverySoundAndKeepsOnlyTheLatest) {
    registerPlatformTypes(TypeRegistry::global());
    World world;
    GameObject& o = world.createObject("speaker");
    AudioSource& source = o.addComponent<AudioSource>();
    auto typing = std::make_shared<AudioClip>("typing");
    auto click = std::make_shared<AudioClip>("click");
    const int plays = 5000;
    for (int i = 0; i < plays; ++i) source.playOneShot(i % 10 == 0 ? click : typing, static_cast<float>(i) / plays);
    EXPECT_EQ(world.audio().countPlayed("typing"), plays - plays / 10);
    EXPECT_EQ(world.audio().countPlayed("click"), plays / 10);
    EXPECT_EQ(world.audio().countPlayed("horn"), 0);
    EXPECT_EQ(world.audio().totalPlayed(), plays);
    const auto& kept = world.audio().played();
    EXPECT_GE(kept.size(), Audio::kKeptPlays);
    EXPECT_LT(kept.size(), 2 * Audio::kKeptPlays);
    EXPECT_FLOAT_EQ(kept.back().volume, static_cast<float>(plays - 1) / plays);
    world.audio().clearPlayed();
    EXPECT_EQ(world.audio().countPlayed("typing"), 0);
    EXPECT_EQ(world.audio().totalPlayed(), 0);
}

}  // namespace
}  // namespace mb::test
