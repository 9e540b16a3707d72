// The show on a transition object: the parts of the form left fold in, a burst and the morph
// sound at the swap, the parts of the form entered unfold to their places, all in game time and
// again each time the transition shows.
#include <gtest/gtest.h>

#include "app/RegisterTypes.h"
#include "platform/Audio.h"
#include "platform/ParticleSystem.h"
#include "platform/World.h"
#include "play/FormMorph.h"

namespace mb::test {
namespace {

class Morph : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 64.0f;

    World world;
    GameObject* trans = nullptr;
    GameObject *from = nullptr, *to = nullptr, *arm = nullptr, *wheel = nullptr;
    ParticleSystem* burst = nullptr;
    FormMorph* morph = nullptr;

    void SetUp() override {
        registerAllTypes();
        World::BuildScope scope(world);
        trans = &world.createObject("Robot To Car");
        trans->setActive(false);
        trans->addComponent<AudioSource>();
        from = &world.createObject("Robot Parts", trans);
        arm = &world.createObject("Arm", from);
        arm->transform().setLocalPosition({-0.6f, 1.45f, 0.0f});
        world.createObject("Body", from).transform().setLocalPosition({0.0f, 1.05f, 0.0f});
        to = &world.createObject("Car Parts", trans);
        wheel = &world.createObject("Wheel", to);
        wheel->transform().setLocalPosition({0.9f, 0.35f, 1.3f});
        wheel->transform().setLocalEulerAngles({0, 0, 90});
        GameObject& b = world.createObject("Burst", trans);
        burst = &b.addComponent<ParticleSystem>();
        burst->playOnAwake = false;
        burst->loop = false;
        morph = &trans->addComponent<FormMorph>();
        morph->from = from;
        morph->to = to;
        morph->burst = burst;
        morph->sound = std::make_shared<AudioClip>("morph");
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 64.0f + 0.5f); ++i) world.frame(kStep);
    }
};

TEST_F(Morph, FoldsTheOldPartsInBurstsAndUnfoldsTheNewOnesToTheirPlaces) {
    trans->setActive(true);
    EXPECT_EQ(world.audio().countPlayed("morph"), 1);
    EXPECT_TRUE(from->activeInHierarchy());
    EXPECT_FALSE(to->activeInHierarchy());

    seconds(0.4f);  // half-way through the fold: smaller, nearer the middle, turned
    const float k = arm->transform().localScale().x;
    EXPECT_GT(k, 0.2f);
    EXPECT_LT(k, 0.8f);
    EXPECT_LT(distance(arm->transform().localPosition(), morph->centre), distance(Vec3{-0.6f, 1.45f, 0.0f}, morph->centre));
    EXPECT_EQ(burst->playCount(), 0);

    seconds(0.45f);  // the swap
    EXPECT_FALSE(from->activeInHierarchy());
    EXPECT_TRUE(to->activeInHierarchy());
    EXPECT_EQ(burst->playCount(), 1);
    EXPECT_LT(wheel->transform().localScale().x, 0.3f);

    seconds(1.5f);  // settled where the car's wheel belongs
    EXPECT_NEAR(wheel->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(distance(wheel->transform().localPosition(), Vec3{0.9f, 0.35f, 1.3f}), 0.0f, 1e-4f);
    EXPECT_NEAR(wheel->transform().localEulerAngles().z, 90.0f, 0.01f);
    EXPECT_EQ(world.audio().countPlayed("morph"), 1);
    EXPECT_LT(morph->foldSeconds + morph->unfoldSeconds, 3.0f);  // over before the new form shows
}

TEST_F(Morph, APauseHoldsItAndTheNextChangeStartsAfresh) {
    trans->setActive(true);
    seconds(0.4f);
    const float k = arm->transform().localScale().x;
    world.time().setTimeScale(0.0f);
    seconds(5.0f);
    EXPECT_EQ(arm->transform().localScale().x, k);
    world.time().setTimeScale(1.0f);
    seconds(3.0f);
    trans->setActive(false);

    trans->setActive(true);
    EXPECT_TRUE(from->activeInHierarchy());
    EXPECT_FALSE(to->activeInHierarchy());
    EXPECT_NEAR(arm->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(distance(arm->transform().localPosition(), Vec3{-0.6f, 1.45f, 0.0f}), 0.0f, 1e-4f);
    EXPECT_EQ(world.audio().countPlayed("morph"), 2);
}

}  // namespace
}  // namespace mb::test
