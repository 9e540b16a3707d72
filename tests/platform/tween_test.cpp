// The tweening library: one local axis to a target over a time, in scaled time.
#include <gtest/gtest.h>

#include "platform/Tween.h"
#include "platform/World.h"

namespace mb {
namespace {

// Starts tweens through the world's Tweens service and steps the world in frames of 0.02 s, so
// that 25 frames are half a second. A tween takes its object, one axis, a target and a time; the
// world's frames move it on, and the tests read the local pose between them. Where a test waits
// for the end it runs a frame or more past the duration and then often compares exactly, because a
// finished tween must stand on its target itself, not on a rounded sum.
class TweenTest : public ::testing::Test {
protected:
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) w.frame(dt);
    }
    Tweens& tweens() { return w.service<Tweens>(); }
    World w;
};

TEST_F(TweenTest, MoveRunsAtConstantSpeedAndTouchesOneAxisOnly) {
    GameObject& o = w.createObject("o");
    o.transform().setLocalPosition({1, 2, 3});
    tweens().moveLocal(o, TweenAxis::X, 11.0f, 0.5f);
    frames(5);  // 0.1 s
    // 10 units in 0.5 s are 20 per second, so 0.1 s takes x from 1 to 3.
    EXPECT_NEAR(o.transform().localPosition().x, 3.0f, 1e-4f);
    o.transform().setLocalPosition({o.transform().localPosition().x, 7, 8});  // moved meanwhile
    // y and z were changed under the running tween and have to survive, so each update may write x
    // alone and must not put back a whole position remembered from the start.
    frames(22);
    EXPECT_EQ(o.transform().localPosition(), (Vec3{11, 7, 8}));
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, MoveIsInLocalSpace) {
    GameObject& parent = w.createObject("parent");
    parent.transform().setPosition({100, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = w.createObject("child", &parent);
    tweens().moveLocal(child, TweenAxis::Z, 4.0f, 0.2f);
    frames(11);
    EXPECT_EQ(child.transform().localPosition(), (Vec3{0, 0, 4}));
    // The parent's turn of 90 degrees about y points its local z along the world's x, so 4 along z
    // arrives at 100 + 4.
    EXPECT_NEAR(distance(child.transform().position(), Vec3{104, 0, 0}), 0.0f, 1e-4f);
}

TEST_F(TweenTest, ElasticEaseOutOvershootsThenLandsExactly) {
    EXPECT_EQ(easeValue(Ease::ElasticOut, 0.0f), 0.0f);
    EXPECT_EQ(easeValue(Ease::ElasticOut, 1.0f), 1.0f);
    float highest = 0.0f;
    // The two ends are exact and checked above; the overshoot lies between them, so only the
    // inside is sampled.
    for (int i = 1; i < 100; ++i) highest = std::max(highest, easeValue(Ease::ElasticOut, i / 100.0f));
    EXPECT_GT(highest, 1.0f);

    GameObject& panel = w.createObject("panel");
    panel.transform().setLocalPosition({-112, 5, 0});
    tweens().moveLocal(panel, TweenAxis::X, 23.0f, 0.5f, Ease::ElasticOut);
    float farthest = -112.0f;
    for (int i = 0; i < 30; ++i) {
        // The peak is gone by the time the tween lands, so x is sampled after every frame.
        w.frame(0.02f);
        farthest = std::max(farthest, panel.transform().localPosition().x);
    }
    EXPECT_GT(farthest, 23.0f);
    EXPECT_EQ(panel.transform().localPosition(), (Vec3{23, 5, 0}));
}

TEST_F(TweenTest, PausedGameHoldsTweens) {
    GameObject& o = w.createObject("o");
    tweens().moveLocal(o, TweenAxis::Y, 10.0f, 1.0f);
    frames(10);
    const float before = o.transform().localPosition().y;
    w.time().setTimeScale(0.0f);
    frames(100);
    EXPECT_EQ(o.transform().localPosition().y, before);
    w.time().setTimeScale(1.0f);
    // 10 and 45 frames make 1.1 s of running time; the 100 paused ones do not count.
    frames(45);
    EXPECT_EQ(o.transform().localPosition().y, 10.0f);
}

TEST_F(TweenTest, RotateTurnsOneLocalAngleTheShortWay) {
    GameObject& door = w.createObject("door");
    door.transform().setLocalEulerAngles({0, 350, 0});
    // From 350 to 10 the short way is 20 degrees forward, through 360. The long way would be at
    // 180 half way, which the next check would catch.
    tweens().rotateLocal(door, TweenAxis::Y, 10.0f, 1.0f);
    frames(25);
    EXPECT_NEAR(angleBetween(door.transform().localRotation(), Quat::euler(0, 0, 0)), 0.0f, 0.1f);  // half way: 360
    frames(27);
    EXPECT_NEAR(angleBetween(door.transform().localRotation(), Quat::euler(0, 10, 0)), 0.0f, 0.1f);

    GameObject& lid = w.createObject("lid");
    lid.transform().setLocalEulerAngles({0, 30, 0});
    tweens().rotateLocal(lid, TweenAxis::X, -60.0f, 0.5f);
    frames(27);
    // Rotations are compared, not angles, because -60 reads back as 300.
    EXPECT_NEAR(angleBetween(lid.transform().localRotation(), Quat::euler(-60, 30, 0)), 0.0f, 0.1f);
}

TEST_F(TweenTest, NewTweenOfTheSameAxisReplacesTheRunningOneOtherAxesRunAlong) {
    GameObject& o = w.createObject("o");
    int completions = 0;
    tweens().moveLocal(o, TweenAxis::X, 10.0f, 1.0f, Ease::Linear, [&] { ++completions; });
    tweens().moveLocal(o, TweenAxis::Y, 4.0f, 0.2f);
    frames(25);  // x half way
    // x is at 5 now and the new tween goes on from there. The sums tell the callbacks apart: the
    // old one would add 1, the new one adds 10. By the last check 1.04 s have passed, so the old
    // tween would have completed if it were still running.
    tweens().moveLocal(o, TweenAxis::X, -5.0f, 0.5f, Ease::Linear, [&] { completions += 10; });
    frames(27);
    EXPECT_EQ(o.transform().localPosition(), (Vec3{-5, 4, 0}));
    EXPECT_EQ(completions, 10);  // the replaced tween never completes
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsDropped) {
    GameObject& o = w.createObject("o");
    TweenId id = tweens().moveLocal(o, TweenAxis::X, 1.0f, 1.0f);
    EXPECT_TRUE(tweens().running(id));
    w.destroy(o);
    frames(2);
    // The id outlives its object, and asking about it is still allowed.
    EXPECT_FALSE(tweens().running(id));
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    GameObject& o = w.createObject("o");
    // The callback adds a tween while the service is busy finishing this one, so the service must
    // cope with its list changing at that moment.
    tweens().moveLocal(o, TweenAxis::X, 1.0f, 0.1f, Ease::Linear,
                       [&] { tweens().moveLocal(o, TweenAxis::X, 0.0f, 0.1f); });
    frames(6);
    // x is still exactly 1 though the next tween exists, so that tween does not move in the frame
    // that starts it.
    EXPECT_EQ(o.transform().localPosition().x, 1.0f);
    EXPECT_TRUE(tweens().isTweening(o));
    frames(7);
    EXPECT_EQ(o.transform().localPosition().x, 0.0f);
    EXPECT_FALSE(tweens().isTweening(o));
}

TEST_F(TweenTest, AxisLetters) {
    EXPECT_EQ(axisFromLetter('x'), TweenAxis::X);
    EXPECT_EQ(axisFromLetter('Y'), TweenAxis::Y);
    EXPECT_EQ(axisFromLetter('z'), TweenAxis::Z);
    EXPECT_EQ(axisFromLetter('w'), std::nullopt);
}

}  // namespace
}  // namespace mb
