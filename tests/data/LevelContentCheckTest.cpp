// The checks of a built play scene's levels: a target count above what the level's zones and
// enemies can deliver, a start marker inside a solid collider, an enemy without health, a sentry
// without the objects it watches and an aircraft's parking zone buried in solids, each named with
// its level's file.

#include <gtest/gtest.h>

#include "BuiltSceneObjects.h"
#include "data/LevelContentCheck.h"
#include "combat/CombatTypes.h"
#include "combat/DamageManager.h"
#include "combat/EnemyOnDead.h"
#include "combat/Spawner.h"
#include "combat/enemywatch.h"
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
        registerCombatTypes(TypeRegistry::global());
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
        for (const Diagnostic& d : checkLevelContent(world, "assets/scenes/play.json"))
            all += d.file + ": " + d.message + "\n";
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
    EXPECT_NE(all.find("level 2 (assets/levels/level02.json) counts 3 targets, but its mission set-up \"Level 2\" can "
                       "deliver only 1"),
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

TEST_F(LevelContent, EnemiesDeliverTargetsOnlyWhenTheyCanBeDestroyed) {
    // Level 1: two sentries and a tank, one of the sentries without health.
    GameObject& a = under(level(1), "Sentry A");
    a.addComponent<DamageManager>();
    a.addComponent<enemywatch>().target = {city, city, city};
    under(level(1), "Tank").addComponent<DamageManager>();
    GameObject& bus = under(level(1), "Bus");
    bus.setTag("traffic");  // traffic never counts
    bus.addComponent<DamageManager>();
    GameObject& b = under(level(1), "Sentry B");
    b.addComponent<enemywatch>().target = {city, city, city};
    // Level 2: a spawner of pods that can be destroyed: any number. Level 3: of crates that can't.
    GameObject& pods = under(level(2), "Drop Zone");
    GameObject& pod = under(pods, "Pod");
    pod.addComponent<DamageManager>();
    Spawner& s = pods.addComponent<Spawner>();
    s.Objectman = &pod;
    s.enemyCount = 3;
    GameObject& crates = under(level(3), "Crate Drop");
    GameObject& crate = under(crates, "Crate");
    Spawner& c = crates.addComponent<Spawner>();
    c.Objectman = &crate;
    c.enemyCount = 3;
    lm->targets = {3, 40, 1};
    std::string all = problems();
    EXPECT_NE(all.find("assets/levels/level01.json: \"Sentry B\" of level 1 is a sentry (enemywatch) with no health "
                       "component (DamageManager)"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("level 1 (assets/levels/level01.json) counts 3 targets, but its mission set-up \"Level 1\" can "
                       "deliver only 2"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("level 2"), std::string::npos) << all;
    EXPECT_NE(all.find("assets/levels/level03.json: the spawner \"Crate Drop\" of level 3 copies \"Crate\", which has "
                       "no health component"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("level 3 (assets/levels/level03.json) counts 1 targets, but its mission set-up \"Level 3\" can "
                       "deliver only 0"),
              std::string::npos)
        << all;
}

TEST_F(LevelContent, AnEnemyDeathHookOrTagWithoutHealthIsNamed) {
    under(level(1), "Decoy").addComponent<EnemyOnDead>();
    under(*city, "Scarecrow").setTag("enemy");  // outside every level: the scene's own file names it
    lm->targets = {0, 0, 0};
    std::string all = problems();
    EXPECT_NE(all.find("assets/levels/level01.json: \"Decoy\" of level 1 is an enemy (EnemyOnDead) with no health"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("assets/scenes/play.json: \"Scarecrow\" is an enemy (tagged \"enemy\") with no health"),
              std::string::npos)
        << all;
}

TEST_F(LevelContent, ASentryWithoutTheThreeObjectsItWatchesIsNamed) {
    struct Case {
        const char* name;
        std::vector<Ref<GameObject>> target;
        const char* says;  // empty: no problem
    };
    GameObject* c = city;
    const Case cases[] = {
        {"Sentry Full", {c, c, c}, ""},
        {"Sentry Bare", {}, "has no target list (enemywatch.target)"},
        {"Sentry Two", {c, nullptr, c}, "links only 2 of the three objects it watches"},
        {"Sentry Short", {c, c}, "links only 2 of the three objects it watches"},
    };
    for (const Case& k : cases) {
        GameObject& s = under(level(2), k.name);
        s.addComponent<DamageManager>();
        s.addComponent<enemywatch>().target = k.target;
    }
    lm->targets = {0, 0, 0};
    std::string all = problems();
    for (const Case& k : cases) {
        const std::string line = std::string("assets/levels/level02.json: the sentry \"") + k.name + "\" of level 2 ";
        if (*k.says) EXPECT_NE(all.find(line + k.says), std::string::npos) << k.name << "\n" << all;
        else EXPECT_EQ(all.find(line), std::string::npos) << k.name << "\n" << all;
    }
}

}  // namespace
}  // namespace mb
