// Animator states from the scene data: keyframes, spin and bobbing, played relative to the pose the
// object had, with looping and holding.
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/AnimationState.h"
#include "platform/Animator.h"
#include "platform/World.h"

namespace mb {
namespace {

TEST(AnimationState, KeyframesInterpolateAndHoldOrLoop) {
    AnimationState s;
    s.times = {0, 1, 2};
    s.positions = {{0, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    s.scales = {{1, 1, 1}, {2, 2, 2}};  // shorter than the times: holds its last entry
    s.loop = false;
    EXPECT_NEAR(s.sample(0.5f).offset.y, 1.0f, 1e-5f);
    EXPECT_NEAR(s.sample(1.5f).offset.y, 1.0f, 1e-5f);
    EXPECT_NEAR(s.sample(1.5f).scale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(s.sample(9.0f).offset.y, 0.0f, 1e-5f);  // held at the end
    s.loop = true;
    EXPECT_NEAR(s.sample(2.5f).offset.y, 1.0f, 1e-5f);  // wrapped to 0.5
}

TEST(AnimationState, SpinAndBob) {
    AnimationState s;
    s.spin = {0, 90, 0};
    s.bobAmplitude = {0, 0.5f, 0};
    s.bobFrequency = 0.25f;  // a quarter cycle a second
    AnimationPose p = s.sample(1.0f);
    EXPECT_NEAR(p.offset.y, 0.5f, 1e-4f);  // the top of the bob
    Vec3 f = p.rotation * Vec3::forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);  // turned 90 degrees: forward is now right
}

TEST(Animator, PlaysTheNamedStateRelativeToTheStartingPose) {
    registerPlatformTypes(TypeRegistry::global());
    World world;
    GameObject& door = world.createObject("door");
    door.transform().setLocalPosition({5, 0, 0});
    door.transform().setLocalEulerAngles({0, 90, 0});
    Animator& anim = door.addComponent<Animator>();
    AnimationState& open = door.addComponent<AnimationState>();
    open.state = "open";
    open.loop = false;
    open.times = {0, 1};
    open.rotations = {{0, 0, 0}, {0, 90, 0}};
    open.positions = {{0, 0, 0}, {0, 0, 1}};  // 1 m along the door's own forward
    world.runPendingStarts();

    for (int i = 0; i < 120; ++i) world.frame(1.0f / 60.0f);
    EXPECT_EQ(door.transform().localPosition(), (Vec3{5, 0, 0}));  // nothing plays yet

    anim.play("open");
    for (int i = 0; i < 120; ++i) world.frame(1.0f / 60.0f);
    Vec3 p = door.transform().localPosition();
    EXPECT_NEAR(p.x, 6.0f, 1e-3f);  // the door's forward was +x
    EXPECT_NEAR(door.transform().localEulerAngles().y, 180.0f, 1e-2f);

    anim.play("unknown");  // no such state: the pose stays
    world.frame(1.0f / 60.0f);
    EXPECT_NEAR(door.transform().localPosition().x, 6.0f, 1e-3f);
}

}  // namespace
}  // namespace mb
