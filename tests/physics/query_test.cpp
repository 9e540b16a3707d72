// Rays and sphere overlaps: first hit, all hits, triggers on request, parts of bodies.

#include "PhysicsFixture.h"

namespace mb::test {
namespace {

// The scene each test here starts from: three boxes in a row along +z, centred on the axis, so
// that a ray from the origin meets known faces. The trigger "sensor" spans z 1.5 to 2.5, "near"
// spans 4 to 6 and "far" 9 to 11, each with x and y from -1 to 1. The expected distances below are
// worked out from these faces, so moving or resizing a box changes them.
class Query : public PhysicsTest {
protected:
    Query() {
        GameObject& near = object("near", {0, 0, 5});
        addBox(near, {2, 2, 2});
        GameObject& far = object("far", {0, 0, 10});
        addBox(far, {2, 2, 2});
        GameObject& sensor = object("sensor", {0, 0, 2});
        addBox(sensor, {2, 2, 1}, true);
        steps(1);
    }
    Physics& physics() { return world.physics(); }
};

// The sensor lies in front of "near", so a first hit at 4 shows that triggers are passed over by
// default. With the last argument true the same ray stops at the sensor's front face, 2 - 0.5 =
// 1.5.
TEST_F(Query, RaycastFindsTheNearestSolidCollider) {
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);

    auto withTriggers = physics().raycast({0, 0, 0}, {0, 0, 1}, 100.0f, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider->gameObject().name(), "sensor");
    EXPECT_NEAR(withTriggers->distance, 1.5f, 1e-3f);
}

struct MissCase {
    const char* name;
    Vec3 origin, direction;
    float maxDistance;
};

class QueryMiss : public Query, public ::testing::WithParamInterface<MissCase> {};

// Both calls have to agree on a miss: no hit from one, an empty list from the other. Triggers are
// not asked for, which matters to "tooShort", whose ray does pass through the sensor.
TEST_P(QueryMiss, FindsNothing) {
    const MissCase& c = GetParam();
    EXPECT_FALSE(physics().raycast(c.origin, c.direction, c.maxDistance));
    EXPECT_TRUE(physics().raycastAll(c.origin, c.direction, c.maxDistance).empty());
}

// "tooShort" ends at 3.9, just before the face at 4, and "pastTheSide" runs at x 5 while the boxes
// reach only to x 1. A zero direction and a zero length must count as plain misses.
INSTANTIATE_TEST_SUITE_P(Rays, QueryMiss,
                         ::testing::Values(MissCase{"tooShort", {0, 0, 0}, {0, 0, 1}, 3.9f},
                                           MissCase{"awayFromEverything", {0, 0, 0}, {0, 0, -1}, 1e6f},
                                           MissCase{"pastTheSide", {5, 0, 0}, {0, 0, 1}, 1e6f},
                                           MissCase{"noDirection", {0, 0, 0}, {0, 0, 0}, 1e6f},
                                           MissCase{"zeroLength", {0, 0, 0}, {0, 0, 1}, 0.0f},
                                           MissCase{"farAway", {1e5f, 0, 0}, {0, 0, 1}, 1e6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Query, RaycastAllGivesEveryHitNearestFirst) {
    auto hits = physics().raycastAll({0, 0, 0}, {0, 0, 1}, 1e6f, true);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "sensor");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "near");
    EXPECT_EQ(hits[2].collider->gameObject().name(), "far");
    EXPECT_NEAR(hits[2].distance, 9.0f, 1e-3f);
    // Without the trigger flag the sensor drops out of the three, leaving "near" and "far".
    EXPECT_EQ(physics().raycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
}

TEST_F(Query, RayFromFarStillHitsPrecisely) {
    auto hit = physics().raycast({0, 0, -5000}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // The hit is about 5004 m from the origin of the ray, where neighbouring floats are roughly
    // 0.0005 apart, so the tolerance is twice that of the short rays.
    EXPECT_NEAR(hit->point.z, 4.0f, 2e-3f);
}

TEST_F(Query, RayHitsThePartOfABody) {
    GameObject& truck = crate("truck", {20, 0, 0}, {2, 1, 2});
    truck.getComponent<Rigidbody>()->useGravity = false;
    // The position is relative to the truck, so the cab spans y 1.5 to 2.5 above the truck's top
    // at 0.5, and the ray from above meets it first. The cab has no body of its own, yet the hit
    // must name the cab's collider and not the truck's.
    GameObject& cab = object("cab", {0, 2, 0}, &truck);
    addBox(cab, {1, 1, 1});
    // Seen at once, before any step.
    auto hit = physics().raycast({20, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cab.getComponent<BoxCollider>());
    EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f);
    auto all = physics().raycastAll({20, 10, 0}, {0, -1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider, truck.getComponent<BoxCollider>());
}

TEST_F(Query, OverlapSphereFindsWhatItTouches) {
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 5}, 0.5f)), std::vector<std::string>{"near"});
    // The sphere spans z 5.5 to 9.5 and so reaches into both boxes. Its centre is 1.5 from each,
    // which is why the radius of 0.9 below finds neither. The comparison also fixes the order of
    // the result.
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 7.5f}, 2.0f)), (std::vector<std::string>{"near", "far"}));
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 2}, 0.4f)), std::vector<std::string>{});
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 2}, 0.4f, true)), std::vector<std::string>{"sensor"});
    EXPECT_TRUE(physics().overlapSphere({0, 0, 7.5f}, 0.9f).empty());
}

TEST_F(Query, ASweptSphereMeetsEverySolidColliderNearestFirst) {
    // The sphere of radius 0.5 touches "near" (its face at z 4) when its centre is at z 3.5.
    auto hits = physics().sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "near");
    EXPECT_NEAR(hits[0].distance, 3.5f, 0.02f);
    EXPECT_EQ(hits[1].collider->gameObject().name(), "far");
    EXPECT_NEAR(hits[1].distance, 8.5f, 0.02f);
    // Passing beside a box closer than its radius still meets it; farther off, not.
    EXPECT_EQ(physics().sphereCastAll({1.4f, 0, 0}, 0.5f, {0, 0, 1}, 20.0f).size(), 2u);
    // At x 1.4 the sphere reaches in to x 0.9, past the boxes' side at 1; at x 1.6 it only reaches
    // 1.1.
    EXPECT_TRUE(physics().sphereCastAll({1.6f, 0, 0}, 0.5f, {0, 0, 1}, 20.0f).empty());
    // Starting inside something, that is met at once; triggers only on request.
    auto inside = physics().sphereCastAll({0, 0, 5}, 0.5f, {0, 0, 1}, 20.0f);
    ASSERT_FALSE(inside.empty());
    EXPECT_EQ(inside[0].collider->gameObject().name(), "near");
    // Exact on purpose: a sphere that starts in overlap reports distance zero, not a small or
    // negative number.
    EXPECT_EQ(inside[0].distance, 0.0f);
    auto withTriggers = physics().sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20.0f, true);
    ASSERT_EQ(withTriggers.size(), 3u);
    EXPECT_EQ(withTriggers[0].collider->gameObject().name(), "sensor");
    EXPECT_TRUE(physics().sphereCastAll({0, 0, 0}, 0.5f, {0, 0, 0}, 20.0f).empty()) << "no direction";
}

// No step runs between the changes and the rays, so switching off a collider, or its whole object,
// has to show in queries immediately.
TEST_F(Query, DisabledCollidersAreNotFound) {
    world.find("near")->getComponent<BoxCollider>()->setEnabled(false);
    auto hit = physics().raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "far");
    world.find("far")->setActive(false);
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace mb::test
