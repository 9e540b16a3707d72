// The scale tweener: from one scale to the other and back while enabled, on real time by default
// (a paused menu still pulses), stopped where it is when disabled, from the start when enabled again.
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/ScaleTweener.h"
#include "platform/World.h"

namespace mb {
namespace {

class ScaleTweenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        World::BuildScope scope(world);
        object = &world.createObject("Level 1");
        tweener = &object->addComponent<ScaleTweener>();
        tweener->from = {0.8f, 0.8f, 0.8f};
        tweener->to = {1.0f, 1.0f, 1.0f};
        tweener->duration = 0.5f;
        tweener->curve = ScaleTweener::Curve::Linear;
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 64.0f + 0.5f); ++i) world.frame(1.0f / 64.0f);
    }
    float scale() const { return object->transform().localScale().x; }

    World world;
    GameObject* object = nullptr;
    ScaleTweener* tweener = nullptr;
};

TEST_F(ScaleTweenerTest, GoesThereAndBackWhileEnabled) {
    seconds(0.25f);
    EXPECT_NEAR(scale(), 0.9f, 1e-4f);
    seconds(0.25f);
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);
    seconds(0.25f);
    EXPECT_NEAR(scale(), 0.9f, 1e-4f);  // on the way back
    seconds(0.25f);
    EXPECT_NEAR(scale(), 0.8f, 1e-4f);
}

TEST_F(ScaleTweenerTest, PulsesOnRealTimeWhileTheGameIsPausedUnlessAskedNotTo) {
    world.time().setTimeScale(0.0f);
    seconds(0.25f);
    EXPECT_NEAR(scale(), 0.9f, 1e-4f);
    tweener->unscaled = false;
    seconds(0.25f);
    EXPECT_NEAR(scale(), 0.9f, 1e-4f);
}

TEST_F(ScaleTweenerTest, DisabledItHoldsAndEnabledAgainItStartsOver) {
    seconds(0.25f);
    tweener->setEnabled(false);
    object->transform().setLocalScale({0.8f, 0.8f, 0.8f});  // as the level list rests its buttons
    seconds(0.5f);
    EXPECT_NEAR(scale(), 0.8f, 1e-4f);
    tweener->setEnabled(true);
    seconds(0.125f);
    EXPECT_NEAR(scale(), 0.85f, 1e-4f);
    tweener->loop = false;
    seconds(2.0f);
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);  // once, then it stays
}

}  // namespace
}  // namespace mb
