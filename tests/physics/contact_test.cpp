// Contact callbacks: one collision enter to both sides when solid colliders start touching.

#include <cmath>

#include "PhysicsFixture.h"

namespace mb::test {
namespace {

class Contact : public PhysicsTest {};

TEST_F(Contact, HitGivesOneCollisionEnterToBothSides) {
    GameObject& floor = ground();
    Recorder& floorHits = floor.addComponent<Recorder>();
    GameObject& box = crate("box", {0, 2, 0});
    Recorder& boxHits = box.addComponent<Recorder>();
    seconds(3.0f);  // lands, settles and rests: still one hit

    ASSERT_EQ(boxHits.count("hit"), 1);
    ASSERT_EQ(floorHits.count("hit"), 1);
    const Collision& onBox = boxHits.events[0].collision;
    const Collision& onFloor = floorHits.events[0].collision;
    EXPECT_EQ(onBox.collider, floor.getComponent<BoxCollider>());
    EXPECT_EQ(onBox.gameObject, &floor);
    EXPECT_EQ(onBox.rigidbody, nullptr);
    EXPECT_EQ(onFloor.collider, box.getComponent<BoxCollider>());
    EXPECT_EQ(onFloor.rigidbody, box.getComponent<Rigidbody>());
    // The point lies on the floor under the box; the normals point from the other side to the
    // receiver; the box came down on the floor.
    EXPECT_NEAR(onBox.point.y, 0.0f, 0.05f);
    EXPECT_LT(std::fabs(onBox.point.x), 0.55f);
    EXPECT_NEAR(onBox.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(onFloor.normal.y, -1.0f, 1e-3f);
    EXPECT_GT(onBox.relativeVelocity.y, 4.0f);
    EXPECT_LT(onFloor.relativeVelocity.y, -4.0f);
}

TEST_F(Contact, TwoBodiesMeetingEachGetOne) {
    GameObject& a = crate("a", {-3, 0, 0});
    GameObject& b = crate("b", {3, 0, 0});
    for (GameObject* o : {&a, &b}) o->getComponent<Rigidbody>()->useGravity = false;
    a.getComponent<Rigidbody>()->setVelocity({4, 0, 0});
    b.getComponent<Rigidbody>()->setVelocity({-4, 0, 0});
    Recorder& ra = a.addComponent<Recorder>();
    Recorder& rb = b.addComponent<Recorder>();
    seconds(2.0f);
    EXPECT_EQ(ra.count("hit", "b"), 1);
    EXPECT_EQ(rb.count("hit", "a"), 1);
    EXPECT_EQ(ra.events.front().step, rb.events.front().step);
}

TEST_F(Contact, KinematicBodyAgainstStaticGivesNone) {
    GameObject& floor = ground();
    Recorder& floorHits = floor.addComponent<Recorder>();
    GameObject& slab = object("slab", {0, 3, 0});
    addBox(slab, {2, 1, 2});
    addBody(slab, 1.0f, true);
    Recorder& slabHits = slab.addComponent<Recorder>();
    for (int i = 0; i < 50; ++i) {
        slab.transform().translate({0, -0.1f, 0}, Space::World);  // through the floor
        steps(1);
    }
    EXPECT_EQ(floorHits.count("hit"), 0);
    EXPECT_EQ(slabHits.count("hit"), 0);
}

TEST_F(Contact, ChildPartReceivesOnTheBodysObject) {
    ground();
    GameObject& car = crate("car", {0, 2, 0}, {2, 0.5f, 4}, 10.0f);
    GameObject& bumper = object("bumper", {0, -0.5f, 0}, &car);
    addBox(bumper, {2, 0.5f, 0.5f});
    Recorder& onCar = car.addComponent<Recorder>();
    Recorder& onBumper = bumper.addComponent<Recorder>();
    seconds(2.0f);
    // The bumper touches first; its body's object hears of it, with the ground as the other.
    EXPECT_GE(onCar.count("hit", "ground"), 1);
    EXPECT_EQ(onBumper.count("hit"), 0);
}

}  // namespace
}  // namespace mb::test
