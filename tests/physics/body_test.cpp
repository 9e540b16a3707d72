// Rigid bodies: falling and resting, kinematic bodies, velocities, forces and torques, teleports,
// parts on children, and bodies leaving the world and coming back.

#include <cmath>

#include "PhysicsFixture.h"

namespace mb::test {
namespace {

class Body : public PhysicsTest {};

TEST_F(Body, DroppedBoxLandsAndRests) {
    ground();
    GameObject& box = crate("box", {0, 3, 0});
    seconds(3.0f);
    Vec3 p = box.transform().position();
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_LT(angleBetween(box.transform().rotation(), Quat::identity()), 1.0f);
    EXPECT_LT(box.getComponent<Rigidbody>()->velocity().length(), 0.05f);
    // It stays at rest.
    seconds(2.0f);
    EXPECT_NEAR(box.transform().position().y, p.y, 0.005f);
}

TEST_F(Body, FallsAsGravitySays) {
    GameObject& box = crate("box", {0, 100, 0});
    seconds(1.0f);
    // Semi-implicit Euler over 50 steps: 9.81 * 0.02^2 * (50 * 51 / 2).
    EXPECT_NEAR(box.transform().position().y, 100.0f - 9.81f * 0.0004f * 1275.0f, 0.01f);
    EXPECT_NEAR(box.getComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);

    GameObject& floating = crate("floating", {5, 100, 0});
    floating.getComponent<Rigidbody>()->useGravity = false;
    seconds(1.0f);
    EXPECT_EQ(floating.transform().position().y, 100.0f);
}

TEST_F(Body, KinematicBodyStaysWherePutUnderGravityAndContacts) {
    GameObject& shelf = object("shelf", {0, 5, 0});
    addBox(shelf, {4, 0.5f, 4});
    addBody(shelf, 10.0f, true);
    GameObject& box = crate("box", {0, 7, 0}, {1, 1, 1}, 500.0f);
    seconds(3.0f);
    EXPECT_EQ(shelf.transform().position(), (Vec3{0, 5, 0}));
    EXPECT_EQ(shelf.transform().rotation(), Quat::identity());
    // The box rests on it.
    EXPECT_NEAR(box.transform().position().y, 5.25f + 0.5f, 0.03f);
}

TEST_F(Body, KinematicBodyFollowsItsTransformAndPushes) {
    ground();
    GameObject& pusher = object("pusher", {-3, 1, 0});
    addBox(pusher, {1, 2, 4});
    addBody(pusher, 1.0f, true);
    GameObject& box = crate("box", {0, 0.5f, 0});
    steps(10);
    for (int i = 0; i < 150; ++i) {
        pusher.transform().translate({0.02f, 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-3f);
    EXPECT_EQ(pusher.transform().position().y, 1.0f);
    // The box was pushed ahead of it: the pusher's face is at 0.5, the box's back at x - 0.5.
    EXPECT_GT(box.transform().position().x, 0.9f);
}

TEST_F(Body, FlagChangesTakeEffectAtTheNextStep) {
    GameObject& box = crate("box", {0, 10, 0});
    Rigidbody& body = *box.getComponent<Rigidbody>();
    body.setKinematic(true);
    seconds(1.0f);
    EXPECT_EQ(box.transform().position().y, 10.0f);
    body.setKinematic(false);
    seconds(0.5f);
    EXPECT_LT(box.transform().position().y, 9.0f);
}

// A push of each kind on a 2 kg body, for one step of 0.02 s.
struct PushCase {
    const char* name;
    ForceMode mode;
    float expectedVelocity;  // along x after the step
};

class BodyPush : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(BodyPush, ForceModesChangeVelocityAsTheyShould) {
    GameObject& box = crate("box", {0, 0, 0}, {1, 1, 1}, 2.0f);
    Rigidbody& body = *box.getComponent<Rigidbody>();
    body.useGravity = false;
    steps(1);
    body.addForce({10, 0, 0}, GetParam().mode);
    steps(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedVelocity, 1e-4f);
    // Each push acts on one step only: afterwards the velocity holds.
    steps(3);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedVelocity, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, BodyPush,
                         ::testing::Values(PushCase{"force", ForceMode::Force, 10.0f / 2.0f * 0.02f},
                                           PushCase{"acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           PushCase{"impulse", ForceMode::Impulse, 10.0f / 2.0f},
                                           PushCase{"velocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Body, VelocitySetIsKeptAndMovesTheBody) {
    GameObject& box = crate("box", {0, 0, 0});
    Rigidbody& body = *box.getComponent<Rigidbody>();
    body.useGravity = false;
    body.angularDrag = 0.0f;
    body.setVelocity({0, 0, 3});
    seconds(1.0f);
    EXPECT_NEAR(box.transform().position().z, 3.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().z, 3.0f, 1e-4f);
    body.setAngularVelocity({0, kPi, 0});  // half a turn per second about up
    seconds(0.5f);
    EXPECT_NEAR(angleBetween(box.transform().rotation(), Quat::euler(0, 90, 0)), 0.0f, 0.5f);
}

TEST_F(Body, TorqueTurnsAboutItsAxis) {
    GameObject& ball = object("ball", {0, 0, 0});
    ball.addComponent<SphereCollider>().radius = 0.5f;
    Rigidbody& body = addBody(ball, 1.0f);
    body.useGravity = false;
    body.angularDrag = 0.0f;
    steps(1);
    body.addTorque({0, 1, 0});
    steps(1);
    // A solid sphere of 1 kg, r = 0.5 m: I = 0.1 kg m^2, so 1 N m for 0.02 s gives 0.2 rad/s.
    EXPECT_NEAR(body.angularVelocity().y, 0.2f, 1e-3f);
    EXPECT_NEAR(body.angularVelocity().x, 0.0f, 1e-6f);
}

TEST_F(Body, SettingTheTransformTeleportsAndKeepsVelocity) {
    GameObject& box = crate("box", {0, 0, 0});
    Rigidbody& body = *box.getComponent<Rigidbody>();
    body.useGravity = false;
    body.setVelocity({1, 0, 0});
    steps(5);
    box.transform().setPosition({50, 20, 0});
    box.transform().setRotation(Quat::euler(0, 45, 0));
    steps(1);
    EXPECT_NEAR(box.transform().position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(box.transform().position().y, 20.0f, 1e-4f);
    EXPECT_LT(angleBetween(box.transform().rotation(), Quat::euler(0, 45, 0)), 0.01f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-4f);
}

TEST_F(Body, ChildCollidersArePartsOfTheBody) {
    ground();
    // A dumbbell: a body whose collider sits on a child 3 m to the side, and a plain collider
    // on the body's object. It falls as one and rests on both.
    GameObject& bar = crate("bar", {0, 4, 0});
    GameObject& end = object("end", {3, 0, 0}, &bar);
    addBox(end, {1, 1, 1});
    seconds(3.0f);
    EXPECT_NEAR(bar.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(end.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(end.transform().position().x, bar.transform().position().x + 3.0f, 0.05f);

    // A collider without a body anywhere above it is static.
    GameObject& post = object("post", {10, 4, 0});
    addBox(post, {1, 1, 1});
    seconds(1.0f);
    EXPECT_EQ(post.transform().position().y, 4.0f);
}

TEST_F(Body, ScaleScalesTheColliders) {
    ground();
    GameObject& box = crate("box", {0, 5, 0});
    box.transform().setLocalScale({1, 3, 1});
    seconds(3.0f);
    EXPECT_NEAR(box.transform().position().y, 1.5f, 0.03f);
}

TEST_F(Body, DeactivatedBodyLeavesTheWorldAndComesBack) {
    ground();
    GameObject& box = crate("box", {0, 5, 0});
    steps(10);
    float y = box.transform().position().y;
    box.setActive(false);
    seconds(1.0f);
    EXPECT_EQ(box.transform().position().y, y);
    // Its place is free while it is away.
    auto hit = world.physics().raycast({0, 10, 0}, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "ground");
    box.setActive(true);
    seconds(3.0f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

TEST_F(Body, WhatRestsOnARemovedBodyFalls) {
    ground();
    GameObject& base = crate("base", {0, 0.5f, 0}, {2, 1, 2});
    GameObject& top = crate("top", {0, 1.5f, 0});
    seconds(4.0f);  // long enough to fall asleep
    EXPECT_NEAR(top.transform().position().y, 1.5f, 0.03f);
    world.destroy(base);
    seconds(2.0f);
    EXPECT_NEAR(top.transform().position().y, 0.5f, 0.03f);
}

TEST_F(Body, BackendInstalledLaterTakesWhatIsThere) {
    World w;
    GameObject& box = w.createObject("box");
    box.transform().setPosition({0, 10, 0});
    box.addComponent<BoxCollider>();
    box.addComponent<Rigidbody>();
    w.frame(Time::kFixedStep);
    EXPECT_EQ(box.transform().position().y, 10.0f);  // no backend: nothing moves
    w.physics().setBackend(makeBulletPhysics(w));
    for (int i = 0; i < 10; ++i) w.frame(Time::kFixedStep);
    EXPECT_LT(box.transform().position().y, 10.0f);
}

TEST_F(Body, BadNumbersNeverBreakTheWorld) {
    const float nan = std::nanf("");
    ground();
    GameObject& broken = crate("broken", {0, 3, 0});
    broken.getComponent<BoxCollider>()->size = {nan, 1, 1};
    GameObject& weightless = crate("weightless", {3, 3, 0});
    weightless.getComponent<Rigidbody>()->mass = nan;
    GameObject& lost = crate("lost", {6, 3, 0});
    GameObject& pushed = crate("pushed", {9, 3, 0});
    GameObject& good = crate("good", {12, 3, 0});
    CharacterMotor& robot = walker({-6, 0, 0});
    robot.speed = nan;
    robot.setInput(1, 0, nan);
    steps(2);
    lost.transform().setPosition({nan, 0, 0});
    pushed.getComponent<Rigidbody>()->addForce({nan, 0, 0});
    pushed.getComponent<Rigidbody>()->setVelocity({0, nan, 0});
    seconds(3.0f);

    EXPECT_TRUE(world.log().contains("collider on \"broken\""));
    EXPECT_LT(broken.transform().position().y, -10.0f);  // a body with no usable collider falls through
    for (GameObject* o : {&weightless, &pushed, &good}) EXPECT_NEAR(o->transform().position().y, 0.5f, 0.03f) << o->name();
    EXPECT_NEAR(robot.transform().position().x, -6.0f, 1e-4f);
    EXPECT_NEAR(robot.transform().position().y, 0.0f, 0.03f);
}

}  // namespace
}  // namespace mb::test
