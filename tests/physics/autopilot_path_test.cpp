// The autopilot's way over the ground: straight when nothing is in the way, round a wall when one
// is, every stretch of it free for a body of the clearance; none into a closed yard. And the
// pure-pursuit steering: towards the way's next corner, and braking for a goal close ahead.

#include <algorithm>
#include <cmath>
#include <utility>

#include "PhysicsFixture.h"
#include "play/Autopilot.h"
#include "play/AutopilotPath.h"

namespace mb::test {
namespace {

class AutopilotPath : public PhysicsTest {
protected:
    AutopilotPath() { ground(); }
    void wall(Vec3 at, Vec3 size) { addBox(object("wall", at), size); }
    std::vector<Vec3> path(Vec3 from, Vec3 to, float clearance = 1.0f) {
        steps(1);
        PathQuery q;
        q.from = from;
        q.to = to;
        q.clearance = clearance;
        return findGroundPath(world.physics(), q);
    }
    // Every stretch of the way, sampled, keeps the clearance from anything solid.
    void expectFree(Vec3 from, const std::vector<Vec3>& way, float clearance) {
        Vec3 at = from;
        for (Vec3 corner : way) {
            for (int i = 0; i <= 20; ++i) {
                Vec3 p = at + (corner - at) * (static_cast<float>(i) / 20.0f);
                EXPECT_TRUE(world.physics().overlapSphere({p.x, 1.25f, p.z}, clearance * 0.9f).empty())
                    << "blocked at " << p.x << ", " << p.z;
            }
            at = corner;
        }
    }
};

TEST_F(AutopilotPath, GoesStraightWhenNothingIsInTheWay) {
    std::vector<Vec3> way = path({0, 0, 0}, {0, 0, 40});
    ASSERT_EQ(way.size(), 1u);
    EXPECT_EQ(way[0], (Vec3{0, 0, 40}));
}

TEST_F(AutopilotPath, GoesRoundAWallWithItsClearance) {
    wall({0, 2, 20}, {30, 4, 1});  // across the way, 15 m to either side
    std::vector<Vec3> way = path({0, 0, 0}, {0, 0, 40});
    ASSERT_GE(way.size(), 2u);
    EXPECT_EQ(way.back(), (Vec3{0, 0, 40}));
    float widest = 0.0f;
    for (Vec3 c : way) widest = std::max(widest, std::fabs(c.x));
    EXPECT_GT(widest, 15.0f);  // it went round an end of the wall
    EXPECT_LT(widest, 22.0f);  // and not far out of its way
    expectFree({0, 0, 0}, way, 1.0f);
}

TEST_F(AutopilotPath, FindsNoWayIntoAClosedYard) {
    for (auto [at, size] : {std::pair{Vec3{0, 2, 10}, Vec3{20, 4, 1}}, {Vec3{0, 2, -10}, Vec3{20, 4, 1}},
                            {Vec3{10, 2, 0}, Vec3{1, 4, 20}}, {Vec3{-10, 2, 0}, Vec3{1, 4, 20}}})
        wall(at, size);
    EXPECT_TRUE(path({0, 0, 40}, {0, 0, 0}).empty());
}

TEST(AutopilotSteering, SteersTowardsTheCornerAndBrakesForTheGoal) {
    World world;
    GameObject& car = world.createObject("car");  // at the origin, facing +z
    Autopilot pilot;
    pilot.follow({{20, 0, 20}, {20, 0, 60}});
    Autopilot::Drive right = pilot.drive(car.transform(), 0.0f, 12.0f, 3.0f, 60.0f);
    EXPECT_GT(right.move.x, 0.5f);  // the corner lies ahead to the right
    EXPECT_GT(right.move.y, 0.0f);

    pilot.follow({{0, 0, 6}});
    Autopilot::Drive stop = pilot.drive(car.transform(), 10.0f, 12.0f, 3.0f, 60.0f);
    EXPECT_LT(stop.move.y, 0.0f);  // too fast to stop in 6 m: brake
    EXPECT_NEAR(stop.move.x, 0.0f, 0.05f);

    Autopilot::Drive blocked = [&] {
        pilot.follow({{0, 0, 80}});
        return pilot.drive(car.transform(), 10.0f, 12.0f, 3.0f, 4.0f);  // something 4 m ahead
    }();
    EXPECT_LT(blocked.move.y, 0.0f);
}

}  // namespace
}  // namespace mb::test
