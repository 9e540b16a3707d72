// Walking: the capsule walks, turns, jumps, climbs ramps and steps, stops at walls and steep
// slopes, and nothing pushes it.

#include <cmath>

#include "PhysicsFixture.h"

namespace mb::test {
namespace {

class Walking : public PhysicsTest {
protected:
    Walking() {
        ground();
        robot = &walker({0, 0, 0});
        steps(5);
    }
    Vec3 feet() const { return robot->transform().position(); }
    // A static block: its top face at `top`, its near face (towards -z) at `nearZ`.
    GameObject& block(const std::string& name, float x, float nearZ, Vec3 size, float top) {
        GameObject& o = object(name, {x, top - size.y * 0.5f, nearZ + size.z * 0.5f});
        addBox(o, size);
        return o;
    }
    // A ramp rising towards +z at `degrees`, starting at z = 2 on the ground.
    void ramp(float degrees, float length = 10.0f) {
        GameObject& r = object("ramp", {0, 0, 0});
        float a = degrees * kDegToRad;
        // The box's top face runs from (z = 2, y = 0) up the slope.
        Vec3 topStart{0, 0, 2};
        Vec3 along{0, std::sin(a), std::cos(a)};
        Vec3 up{0, std::cos(a), -std::sin(a)};
        r.transform().setPosition(topStart + along * (length * 0.5f) - up * 0.5f);
        r.transform().setRotation(Quat::euler(-degrees, 0, 0));
        addBox(r, {4, 1, length});
    }

    CharacterMotor* robot = nullptr;
};

TEST_F(Walking, StandsOnTheGround) {
    EXPECT_TRUE(robot->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
}

TEST_F(Walking, WalksAtItsSpeedAndTurns) {
    robot->setInput(1, 0, 0);
    seconds(1.0f);
    EXPECT_NEAR(feet().z, 4.0f, 0.05f);
    EXPECT_NEAR(feet().x, 0.0f, 1e-3f);
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(robot->isGrounded());
    EXPECT_NEAR(robot->velocity().z, 4.0f, 0.05f);

    robot->setInput(0, 0, 1);
    seconds(0.5f);  // 180 degrees per second
    EXPECT_NEAR(angleBetween(robot->transform().rotation(), Quat::euler(0, 90, 0)), 0.0f, 0.5f);
    robot->setInput(1, 0, 0);
    seconds(0.5f);
    EXPECT_NEAR(feet().x, 2.0f, 0.05f);  // now along +x
    robot->setInput(0, 1, 0);  // sideways, to its right: -z
    seconds(0.5f);
    EXPECT_NEAR(feet().z, 2.0f, 0.05f);
}

TEST_F(Walking, WalksUpARamp) {
    ramp(25.0f, 10.0f);
    robot->setInput(1, 0, 0);
    seconds(2.5f);
    // 10 m of ramp at 25 degrees tops out at 4.2 m; on the way it climbs steadily.
    EXPECT_GT(feet().y, 2.0f);
    EXPECT_TRUE(robot->isGrounded());
    float expectedY = (feet().z - 2.0f) * std::tan(25.0f * kDegToRad);
    EXPECT_NEAR(feet().y, expectedY, 0.15f);
}

TEST_F(Walking, IsStoppedByAWallAndSlidesAlongIt) {
    block("wall", 0, 3.0f, {20, 4, 1}, 4.0f);
    robot->setInput(1, 0, 0);
    seconds(2.0f);
    EXPECT_NEAR(feet().z, 3.0f - 0.4f, 0.05f);  // the capsule's radius from the wall
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    // Walking into it at an angle, it slides along.
    robot->transform().setRotation(Quat::euler(0, 45, 0));
    float x = feet().x;
    seconds(1.0f);
    EXPECT_GT(feet().x, x + 2.0f);
    EXPECT_NEAR(feet().z, 3.0f - 0.4f, 0.05f);
}

struct ClimbCase {
    const char* name;
    float height;  // of a step, or the slope's angle for ramps
    bool ramp;
    bool climbs;
};

class WalkingClimb : public Walking, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(WalkingClimb, ClimbsWhatIsModerate) {
    const ClimbCase& c = GetParam();
    if (c.ramp) ramp(c.height, 6.0f);
    else block("step", 0, 2.0f, {4, c.height, 6}, c.height);
    robot->setInput(1, 0, 0);
    seconds(2.0f);
    if (c.climbs) {
        EXPECT_GT(feet().z, 3.0f);
        EXPECT_GT(feet().y, 0.2f);
    } else {
        EXPECT_LT(feet().z, 2.0f);
        EXPECT_LT(feet().y, 0.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, WalkingClimb,
                         ::testing::Values(ClimbCase{"lowStep", 0.25f, false, true},
                                           ClimbCase{"stepAtTheOffset", 0.33f, false, true},
                                           ClimbCase{"ledge", 0.8f, false, false},
                                           ClimbCase{"gentleSlope", 15.0f, true, true},
                                           ClimbCase{"slopeAtTheLimit", 40.0f, true, true},
                                           ClimbCase{"steepSlope", 60.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walking, WalksUpStairs) {
    for (int i = 0; i < 6; ++i) block("stair", 0, 2.0f + 0.3f * static_cast<float>(i), {4, 0.2f, 0.3f}, 0.2f * static_cast<float>(i + 1));
    block("landing", 0, 3.8f, {4, 1.2f, 4}, 1.2f);
    robot->setInput(1, 0, 0);
    seconds(1.5f);
    EXPECT_NEAR(feet().y, 1.2f, 0.05f);
    EXPECT_GT(feet().z, 4.5f);
    EXPECT_TRUE(robot->isGrounded());
}

TEST_F(Walking, JumpsAndLands) {
    robot->jump();
    steps(1);
    EXPECT_FALSE(robot->isGrounded());
    float top = 0.0f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        top = std::max(top, feet().y);
    }
    // 5 m/s up under 9.81: about 1.27 m.
    EXPECT_NEAR(top, 1.27f, 0.1f);
    EXPECT_TRUE(robot->isGrounded());
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    // A jump asked for in the air is dropped.
    robot->jump();
    steps(1);
    robot->jump();
    steps(1);
    EXPECT_FALSE(robot->jumpRequested());
}

TEST_F(Walking, FallsOffALedge) {
    block("roof", 0, -2.0f, {4, 3, 4}, 3.0f);
    robot->transform().setPosition({0, 3.0f, 0});
    steps(5);
    ASSERT_TRUE(robot->isGrounded());
    robot->setInput(1, 0, 0);
    seconds(2.0f);
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(robot->isGrounded());
}

TEST_F(Walking, NothingPushesIt) {
    Vec3 p = feet();
    // A crate thrown at it, and a heavy one dropped on it.
    GameObject& thrown = crate("thrown", {0, 1, -4}, {0.5f, 0.5f, 0.5f}, 20.0f);
    thrown.getComponent<Rigidbody>()->setVelocity({0, 2, 10});
    crate("dropped", {0, 4, 0}, {1, 1, 1}, 500.0f);
    seconds(2.0f);
    EXPECT_NEAR(distance(feet(), p), 0.0f, 1e-3f);
    // Nor does a trigger it stands in.
    zone("zone", {0, 1, 0}, {3, 3, 3});
    seconds(0.5f);
    EXPECT_NEAR(distance(feet(), p), 0.0f, 1e-3f);
}

TEST_F(Walking, PushesLightCratesAndIsStoppedByHeavyOnes) {
    GameObject& light = crate("light", {0, 0.5f, 2}, {1, 1, 1}, 10.0f);
    GameObject& heavy = crate("heavy", {5, 0.5f, 2}, {1, 1, 1}, 400.0f);
    steps(10);
    robot->setInput(1, 0, 0);
    seconds(1.5f);
    EXPECT_GT(light.transform().position().z, 3.0f);
    EXPECT_GT(feet().z, 2.0f);

    robot->transform().setPosition({5, 0, 0});
    seconds(1.5f);
    EXPECT_NEAR(heavy.transform().position().z, 2.0f, 0.02f);
    EXPECT_NEAR(feet().z, 1.5f - 0.4f, 0.05f);
}

TEST_F(Walking, ZonesSeeTheWalker) {
    Recorder& z = zone("zone", {0, 1, 5}, {2, 2, 2});
    robot->setInput(1, 0, 0);
    seconds(2.0f);
    EXPECT_EQ(z.count("enter", "robot"), 1);
    EXPECT_EQ(z.count("exit", "robot"), 1);
    EXPECT_GT(z.count("stay", "robot"), 10);
}

TEST_F(Walking, DisabledMotorLeavesTheBodyToItsFlags) {
    robot->transform().setPosition({0, 5, 0});
    robot->setEnabled(false);
    robot->gameObject().getComponent<Rigidbody>()->setKinematic(true);
    seconds(1.0f);
    EXPECT_EQ(feet().y, 5.0f);
    robot->setEnabled(true);
    seconds(2.0f);
    EXPECT_NEAR(feet().y, 0.0f, 0.03f);
}

}  // namespace
}  // namespace mb::test
