// The check of a built play scene's traffic: the game's play scene without traffic, and traffic
// paths through a level's zone, over its start marker or where its vehicle waits; a path inside a
// level runs in that level only.

#include <gtest/gtest.h>

#include "BuiltSceneObjects.h"
#include "data/TrafficRouteCheck.h"
#include "kit/PathTypes.h"
#include "kit/WaypointMover.h"
#include "kit/WaypointPath.h"
#include "level/LevelTypes.h"
#include "level/levelmanager.h"
#include "objectives/CarDetection2.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/Physics.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb {
namespace {

class TrafficRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& r = TypeRegistry::global();
        registerPlatformTypes(r);
        registerPhysicsTypes(r);
        registerPathTypes(r);
        registerLevelTypes(r);
        registerObjectiveTypes(r);
        World::BuildScope scope(world);
        city = &world.createObject("City");
        lm = &world.createObject("Level Manager").addComponent<levelmanager>();
        for (int i = 0; i < 2; ++i) {
            GameObject& level = under(*city, "Level " + std::to_string(i + 1));
            level.setActive(false);
            lm->levels.push_back(&level);
            lm->playerpos.push_back(&under(*city, "Start " + std::to_string(i + 1), {100.0f * static_cast<float>(i), 0, 50}));
        }
        // Level 1's bay at (0, 0, 20), 4.5 wide across x; level 2's at (100, 0, 20).
        for (int i = 0; i < 2; ++i) {
            GameObject& bay = under(level(i + 1), "Bay", {100.0f * static_cast<float>(i), 0, 20});
            BoxCollider& box = bay.addComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {4.5f, 3, 9};
            box.center = {0, 1.5f, 0};
            bay.addComponent<CarDetection2>();
        }
    }

    GameObject& under(GameObject& parent, const std::string& name, Vec3 at = {}) {
        return test::objectUnder(world, parent, name, at);
    }
    GameObject& level(int n) { return *lm->levels[static_cast<std::size_t>(n - 1)]; }
    // A straight road along z at `x` under `parent`, with one car on it.
    void road(GameObject& parent, float x, const std::string& name = "Road", float fromZ = -100, float toZ = 100) {
        World::BuildScope scope(world);
        WaypointPath& p = under(parent, name).addComponent<WaypointPath>();
        p.points = {{x, 0, fromZ}, {x, 0, toZ}};
        GameObject& car = under(parent, "Car");
        car.setTag("traffic");
        car.addComponent<WaypointMover>().path = &p;
    }
    std::string problems(bool playScene = true) {
        std::string all;
        for (const Diagnostic& d : checkTrafficRoutes(world, "play.json", playScene)) all += d.message + "\n";
        return all;
    }

    World world;
    GameObject* city = nullptr;
    levelmanager* lm = nullptr;
};

TEST_F(TrafficRoutes, ThePlaySceneWithoutTrafficIsNamed) {
    EXPECT_NE(problems().find("the play scene has no traffic"), std::string::npos);
    EXPECT_EQ(problems(false), "") << "a test scene may go without";
    // A path that no traffic follows (a person's walk) is no traffic.
    World::BuildScope scope(world);
    WaypointPath& walk = under(*city, "Walk").addComponent<WaypointPath>();
    walk.points = {{0, 0, 0}, {0, 0, 9}};
    under(*city, "Person").addComponent<WaypointMover>().path = &walk;
    EXPECT_NE(problems().find("no traffic"), std::string::npos);
}

TEST_F(TrafficRoutes, ACityPathMustKeepClearOfEveryLevelsZonesAndStarts) {
    struct Case {
        float x, fromZ, toZ;
        std::string problem;  // empty: clean
    };
    const Case cases[] = {
        {-6.0f, -100, 100, ""},  // its lane ends 2.25 m short of level 1's bay, 6 m from its start
        {-3.5f, -100, 30, "\"City/Group/Road\" passes through the trigger of \"City/Level 1/Bay\", a mission zone of level 1"},
        {101.0f, -100, 30, "passes through the trigger of \"City/Level 2/Bay\", a mission zone of level 2"},
        {1.9f, 40, 100, "passes over \"Start 1\", the start marker of level 1"},
        {2.1f, 40, 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("a road at x = " + std::to_string(c.x));
        GameObject& group = under(*city, "Group");
        road(group, c.x, "Road", c.fromZ, c.toZ);
        std::string all = problems();
        if (c.problem.empty()) EXPECT_EQ(all, "");
        else EXPECT_NE(all.find(c.problem), std::string::npos) << all;
        world.destroyImmediate(group);
    }
}

TEST_F(TrafficRoutes, ALevelsOwnPathRunsInThatLevelOnly) {
    road(level(1), 100.0f, "Level Road");  // through level 2's bay and start, but only in level 1
    EXPECT_EQ(problems(), "");
    road(level(2), 0.0f, "Other Road");  // through level 1's bay, in level 2
    EXPECT_EQ(problems(), "");
    road(level(1), 0.5f, "Own Road");  // through its own level's bay
    std::string all = problems();
    EXPECT_NE(all.find("\"City/Level 1/Own Road\" passes through the trigger of \"City/Level 1/Bay\""), std::string::npos)
        << all;
}

TEST_F(TrafficRoutes, AVehicleWaitingOnAPathIsNamed) {
    World::BuildScope scope(world);
    under(level(2), "Truck", {31, 0, -40}).addComponent<VehicleController>();
    road(*city, 30.0f);
    std::string all = problems();
    EXPECT_NE(all.find("passes where \"City/Level 2/Truck\" of level 2 waits"), std::string::npos) << all;
}

}  // namespace
}  // namespace mb
