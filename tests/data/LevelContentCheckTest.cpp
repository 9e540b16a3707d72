// The checks of a built play scene's levels: a target count above what the level's zones can
// deliver, a start marker inside a solid collider, an aircraft's parking zone buried in one.

#include <gtest/gtest.h>

#include "BuiltSceneObjects.h"
#include "data/LevelContentCheck.h"
#include "level/LevelTypes.h"
#include "level/levelmanager.h"
#include "objectives/CarDetection1.h"
#include "objectives/CarDetection2.h"
#include "objectives/ObjectiveTypes.h"
#include "objectives/levelplane.h"
#include "objectives/truckDetection.h"
#include "platform/Physics.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/World.h"

namespace mb {
namespace {

class LevelContent : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        registerPhysicsTypes(TypeRegistry::global());
        registerLevelTypes(TypeRegistry::global());
        registerObjectiveTypes(TypeRegistry::global());
        World::BuildScope scope(world);
        city = &world.createObject("City");
        lm = &world.createObject("Level Manager").addComponent<levelmanager>();
        for (int i = 0; i < 3; ++i) {
            GameObject& level = world.createObject("Level " + std::to_string(i + 1));
            level.transform().setParent(&city->transform(), false);
            level.setActive(false);
            lm->levels.push_back(&level);
            GameObject& marker = world.createObject("Start " + std::to_string(i + 1));
            marker.transform().setParent(&city->transform(), false);
            marker.transform().setLocalPosition({static_cast<float>(i) * 20.0f, 0, 0});
            lm->playerpos.push_back(&marker);
        }
    }

    GameObject& under(GameObject& parent, const std::string& name, Vec3 at = {}) {
        return test::objectUnder(world, parent, name, at);
    }
    GameObject& level(int n) { return *lm->levels[static_cast<std::size_t>(n - 1)]; }
    void wall(GameObject& parent, Vec3 at, bool trigger = false) {
        BoxCollider& box = under(parent, "Wall", at).addComponent<BoxCollider>();
        box.size = {4, 4, 4};
        box.isTrigger = trigger;
    }
    std::string problems() {
        std::string all;
        for (const Diagnostic& d : checkLevelContent(world, "assets/scenes/play.json")) all += d.file + ": " + d.message + "\n";
        return all;
    }
    // A parking zone for the aircraft: a 2 m trigger box.
    GameObject& landing(GameObject& parent, const std::string& name, Vec3 at) {
        GameObject& zone = under(parent, name, at);
        BoxCollider& box = zone.addComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        zone.addComponent<levelplane>();
        return zone;
    }

    World world;
    GameObject* city = nullptr;
    levelmanager* lm = nullptr;
};

TEST_F(LevelContent, ATargetCountAboveWhatTheZonesDeliverIsNamed) {
    under(level(1), "Park").addComponent<CarDetection2>();
    under(under(level(1), "Group"), "Collect").addComponent<CarDetection1>();  // deeper zones count too
    under(level(2), "Dock").addComponent<truckDetection>();
    lm->targets = {2, 3, 4};  // level 3 has nothing under it yet: a level still to be built
    std::string all = problems();
    EXPECT_EQ(all.find("level 1 "), std::string::npos) << all;
    EXPECT_NE(all.find("level 2 counts 3 targets, but its mission set-up \"Level 2\" can deliver only 1"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("level 3"), std::string::npos) << all;
}

TEST_F(LevelContent, AStartMarkerInsideASolidColliderIsNamed) {
    wall(*city, {0, 1, 0});            // the city's wall on level 1's marker
    wall(level(3), {20, 0, 0});        // level 3's own box on level 2's marker does not count
    wall(level(3), {40, 1, 0}, true);  // a trigger on level 3's marker does not block
    lm->targets = {0, 0, 0};
    std::string all = problems();
    EXPECT_NE(all.find("the start marker \"Start 1\" of level 1 stands inside the solid collider of \"Wall\""),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("Start 2"), std::string::npos) << all;
    EXPECT_EQ(all.find("Start 3"), std::string::npos) << all;

    wall(level(3), {40, 2.5f, 0});  // now a solid one of its own
    EXPECT_NE(problems().find("\"Start 3\" of level 3"), std::string::npos);
}

TEST_F(LevelContent, AnAircraftsParkingZoneBuriedInASolidIsNamedOnItsLevelFile) {
    lm->targets = {1, 1, 1};
    wall(*city, {0, 50, 0});
    landing(level(1), "Buried", {0, 50, 0});           // wholly inside the city's wall
    landing(level(2), "Half Out", {0, 52.5f, 0});      // sticks out of its top: reachable
    wall(level(3), {20, 80, 0});
    landing(level(2), "Other Level", {20, 80, 0});     // inside level 3's own wall, not level 2's
    GameObject& plane = under(level(3), "Aircraft", {40, 10, 0});
    plane.addComponent<BoxCollider>().size = {4, 4, 4};
    plane.addComponent<Rigidbody>();
    landing(level(3), "Round The Aircraft", {40, 10, 0});  // a body that moves is no wall
    std::string all = problems();
    EXPECT_NE(all.find("assets/levels/level01.json: levelplane: the zone \"Buried\" of level 1 lies inside the solid "
                       "collider of \"Wall\": the aircraft can't reach it"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("Half Out"), std::string::npos) << all;
    EXPECT_EQ(all.find("Other Level"), std::string::npos) << all;
    EXPECT_EQ(all.find("Round The Aircraft"), std::string::npos) << all;
}

}  // namespace
}  // namespace mb
