// The autopilot's aim: which way and how far the view turns to bring the crosshair onto a target,
// and where it aims at one.
#include <gtest/gtest.h>

#include "platform/Physics.h"
#include "platform/World.h"
#include "play/AutopilotCombat.h"

namespace mb::test {
namespace {

struct AimCase {
    const char* name;
    Vec3 along, from, point;
    float yaw, pitch;  // expected degrees: right, up
};

class AimOffCases : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimOffCases, TellsTheTurnToTheTarget) {
    const AimCase& c = GetParam();
    const AimOff off = aimOff(c.along, c.from, c.point);
    EXPECT_NEAR(off.yaw, c.yaw, 0.05f);
    EXPECT_NEAR(off.pitch, c.pitch, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Aim, AimOffCases,
    ::testing::Values(AimCase{"onIt", {0, 0, 1}, {0, 0, 0}, {0, 0, 10}, 0, 0},
                      AimCase{"right", {0, 0, 1}, {0, 0, 0}, {10, 0, 10}, 45, 0},
                      AimCase{"behindLeft", {0, 0, 1}, {0, 0, 0}, {-10, 0, -10}, -135, 0},
                      // Across the seam at 180 degrees: the short way round, not 350 degrees.
                      AimCase{"acrossTheBack", {-0.1f, 0, -1}, {0, 0, 0}, {0.1f, 0, -1}, -11.42f, 0},
                      AimCase{"above", {0, 0, 1}, {0, 0, 0}, {0, 10, 10}, 0, 45},
                      AimCase{"viewLooksDown", {0, -1, 1}, {0, 2, 0}, {0, 2, 30}, 0, 45}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AimLook, TurnsPartOfTheWayAndNeverMoreThanTheStep) {
    const Axis2 near = aimLook({4, -2}, 1.0f, 12.0f);
    EXPECT_NEAR(near.x, 2.0f, 1e-4f);  // half the way: the orbiting view settles without swinging
    EXPECT_NEAR(near.y, -1.0f, 1e-4f);
    const Axis2 far = aimLook({120, -90}, 1.0f, 12.0f);
    EXPECT_NEAR(far.x, 12.0f, 1e-4f);
    EXPECT_NEAR(far.y, -12.0f, 1e-4f);
    // A more sensitive camera needs less of the axis for the same turn.
    EXPECT_NEAR(aimLook({4, 0}, 2.0f, 12.0f).x, 1.0f, 1e-4f);
}

TEST(FaceStick, PushesTowardsTheTargetAsSeenFromTheView) {
    // The view looks along +x (heading 90): a target along +x is straight ahead on the stick.
    const Axis2 ahead = faceStick({0, 0, 0}, 90.0f, {10, 0, 0}, 0.3f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.3f, 1e-4f);
    const Axis2 left = faceStick({0, 0, 0}, 90.0f, {0, 0, 10}, 0.3f);  // +z is to the view's left
    EXPECT_NEAR(left.x, -0.3f, 1e-4f);
    EXPECT_NEAR(left.y, 0.0f, 1e-4f);
    const Axis2 none = faceStick({1, 0, 1}, 0.0f, {1, 5, 1}, 0.3f);  // straight above: nowhere to turn
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

TEST(AimPoint, IsTheMiddleOfTheSolidColliderNotOfATrigger) {
    World world;
    GameObject& target = world.createObject("target");
    target.transform().setPosition({5, 0, 5});
    BoxCollider& zone = target.addComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.center = {0, 9, 0};
    GameObject& hull = world.createObject("hull", &target);
    hull.addComponent<BoxCollider>().center = {0, 1.2f, 0};
    const Vec3 p = aimPoint(target);
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.2f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    GameObject& bare = world.createObject("bare");
    bare.transform().setPosition({1, 2, 3});
    EXPECT_NEAR(aimPoint(bare).y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace mb::test
