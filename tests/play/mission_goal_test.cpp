// The mission's goal and the markers over its vehicles on the play scene as the game ships it:
// each level's first goal, the goal moving on when the player drives, traffic never marked, and
// levels (or data) with nothing to point at.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/RegisterTypes.h"
#include "combat/DamageManager.h"
#include "data/SceneLibrary.h"
#include "level/StoredKeys.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "objectives/level2.h"
#include "platform/Assets.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/GoalBeacon.h"
#include "play/MissionGoal.h"
#include "play/MissionVehicleMarkers.h"
#include "play/VehicleUser.h"

namespace mb::test {
namespace {

class MissionGoalScene : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        TimeController::starttimer = false;
        levelmanager::instance.reset();
        DamageManager::playerHP = 0;
        library = std::make_unique<SceneLibrary>(MB_ASSET_DIR, assets);
        world.setBuildList(library->buildList());
        world.setSceneSource(library.get());
    }

    void load(int level) {
        keys::selectedlevel.write(world.prefs(), level);
        keys::Gun.write(world.prefs(), 0);
        ASSERT_TRUE(world.loadSceneNow("gameplay"));
        goal = world.findFirst<MissionGoal>();
        markers = world.findFirst<MissionVehicleMarkers>();
        ASSERT_NE(goal, nullptr);
        ASSERT_NE(markers, nullptr);
        beacon = goal->beacon.get();
        ASSERT_NE(beacon, nullptr);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) world.frame(1.0f / 60.0f);
    }
    GameObject* named(const std::string& name, GameObject* under = nullptr) {
        GameObject* found = nullptr;
        world.forEachObject([&](GameObject& o) {
            if (!found && o.name() == name && (!under || o.transform().isChildOf(under->transform()))) found = &o;
        });
        return found;
    }
    GameObject* levelRoot(int level) { return levelmanager::instance->levels[static_cast<std::size_t>(level - 1)].get(); }
    // A car of the traffic: tagged "traffic", a body and a vehicle controller, like the city's.
    GameObject& trafficCar(const std::string& name, GameObject* parent, Vec3 at) {
        GameObject& car = world.createObject(name, parent);
        car.setTag("traffic");
        car.addComponent<Rigidbody>();
        car.addComponent<BoxCollider>();
        car.addComponent<VehicleController>();
        car.transform().setPosition(at);
        return car;
    }

    Assets assets;
    std::unique_ptr<SceneLibrary> library;
    World world;
    MissionGoal* goal = nullptr;
    MissionVehicleMarkers* markers = nullptr;
    GoalBeacon* beacon = nullptr;
};

TEST_F(MissionGoalScene, EveryLevelStartsWithTheVehicleToTake) {
    struct Case {
        int level;
        std::set<std::string> vehicles;  // the goal is one of them
    };
    const Case cases[] = {
        {1, {"Truck Blue"}},     {2, {"Red Car"}},       {3, {"Carrier Truck"}},
        {4, {"Carrier Truck"}},  {5, {"Scrap Car", "Scrap Van", "Scrap Truck"}}, {6, {"Courier Van"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        load(c.level);
        seconds(0.5f);
        ASSERT_NE(beacon->shownTarget(), nullptr);
        EXPECT_EQ(c.vehicles.count(beacon->target->name()), 1u) << beacon->target->name();
        EXPECT_EQ(beacon->kind, GoalKind::Vehicle);
        EXPECT_TRUE(beacon->column->activeSelf());
        EXPECT_TRUE(beacon->target->transform().isChildOf(levelRoot(c.level)->transform()));
        EXPECT_GT(beacon->distance(), 0.0f);
        // Every vehicle the level wants carries a marker; the goal is marked on the minimap.
        EXPECT_EQ(markers->shown().size(), c.vehicles.size());
        for (const std::string& v : c.vehicles) EXPECT_NE(markers->markerOf(*named(v, levelRoot(c.level))), nullptr) << v;
        const Minimap& map = *goal->minimap;
        ASSERT_FALSE(map.icons().empty());
        EXPECT_EQ(map.icons().back().object.get(), beacon->target.get());
        EXPECT_TRUE(map.icons().back().keepOnEdge);
        EXPECT_EQ(world.log().errorCount(), 0u);
    }
}

// The destroy levels: the beacon stands over the nearest enemy (level 8: over the drop zone's
// copies once they have come down), marked on the minimap.
TEST_F(MissionGoalScene, ADestroyLevelMarksTheNearestEnemy) {
    for (int level : {7, 8}) {
        SCOPED_TRACE(level);
        load(level);
        seconds(0.5f);
        ASSERT_NE(beacon->shownTarget(), nullptr);
        EXPECT_EQ(beacon->kind, GoalKind::Enemy);
        EXPECT_TRUE(beacon->target->transform().isChildOf(levelRoot(level)->transform()));
        EXPECT_TRUE(beacon->column->activeSelf());
        EXPECT_EQ(world.log().errorCount(), 0u);
    }
}

// A level still to be built (its mission set-up empty) has nothing to do: the beacon and the
// markers stay hidden, nothing fails.
TEST_F(MissionGoalScene, ALevelWithNothingToDoShowsNoBeacon) {
    for (int level = 7; level <= library->levelCount(); ++level) {
        SCOPED_TRACE(level);
        load(level);
        if (levelRoot(level)->transform().childCount() > 0) continue;
        seconds(0.5f);
        EXPECT_EQ(goal->goal(), nullptr);
        EXPECT_FALSE(beacon->column->activeSelf());
        EXPECT_FALSE(beacon->icon->activeSelf());
        EXPECT_TRUE(markers->shown().empty());
        EXPECT_EQ(world.log().errorCount(), 0u);
    }
}

TEST_F(MissionGoalScene, DrivingAWantedVehicleMakesTheNearestZoneTheGoal) {
    load(5);
    seconds(0.5f);
    GameObject* van = named("Scrap Van", levelRoot(5));
    VehicleUser* user = goal->vehicleUser.get();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(user->enter(*van->getComponent<VehicleController>()));
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(goal->controlled(), van);
    EXPECT_EQ(beacon->kind, GoalKind::Zone);
    // Of the three quays (x -128; z -22, -10, 2), the van at z 40 is nearest the third.
    EXPECT_EQ(beacon->target->name(), "Scrap Quay 3");
    EXPECT_EQ(beacon->origin.get(), van);
    EXPECT_EQ(markers->markerOf(*van), nullptr);  // the driven one carries none
    EXPECT_EQ(markers->shown().size(), 3u);       // the copy stays for reuse
    EXPECT_NE(markers->markerOf(*named("Scrap Car", levelRoot(5))), nullptr);
    user->exit();
    world.frame(1.0f / 60.0f);
    EXPECT_EQ(beacon->kind, GoalKind::Vehicle);
}

// Traffic cars are never marked nor pointed at: not when one is named like a vehicle a collection
// zone takes and drives inside the level, not when the data names one as a zone's vehicle.
TEST_F(MissionGoalScene, TrafficNeverGetsAMarker) {
    load(5);
    GameObject& inside = trafficCar("Scrap Car", levelRoot(5), {-120, 0, -40});
    GameObject& outside = trafficCar("Scrap Van", nullptr, {-125, 0, -30});
    seconds(1.0f);
    EXPECT_EQ(markers->shown().size(), 3u);
    for (const auto& s : markers->shown()) {
        ASSERT_TRUE(s.vehicle.present());
        EXPECT_TRUE(s.vehicle->compareTag("player")) << s.vehicle->name();
    }
    EXPECT_EQ(markers->markerOf(inside), nullptr);
    EXPECT_EQ(markers->markerOf(outside), nullptr);
    EXPECT_NE(beacon->target.get(), &inside);
    for (const MinimapIcon& i : goal->minimap->icons()) {
        EXPECT_NE(i.object.get(), &inside);
        EXPECT_NE(i.object.get(), &outside);
    }

    load(2);
    level2* bay = named("Car Park Bay")->getComponent<level2>();
    GameObject& named = trafficCar("Red Car", levelRoot(2), {-30, 0, 20});
    bay->mainvehicle = &named;
    seconds(1.0f);
    EXPECT_EQ(markers->markerOf(named), nullptr);
    EXPECT_TRUE(markers->shown().empty() || !markers->shown().front().vehicle.present());
    // The zone then wants no vehicle the level has: it is the goal itself.
    EXPECT_EQ(beacon->target.get(), &bay->gameObject());
    EXPECT_EQ(beacon->kind, GoalKind::Zone);
}

// Data the goal can't use: a level number beyond the level list, no level manager, no beacon, no
// minimap. Nothing is pointed at and nothing fails.
TEST_F(MissionGoalScene, DataWithNothingToPointAtDoesNotFail) {
    load(2);
    seconds(0.5f);
    ASSERT_NE(goal->goal(), nullptr);
    levelmanager::instance->selectedlevel = 99;
    seconds(0.5f);
    EXPECT_EQ(goal->goal(), nullptr);
    EXPECT_FALSE(beacon->column->activeSelf());
    levelmanager::instance->selectedlevel = 0;
    seconds(0.5f);
    EXPECT_EQ(goal->goal(), nullptr);

    levelmanager::instance->selectedlevel = 2;
    goal->beacon.reset();
    goal->minimap.reset();
    seconds(0.5f);
    EXPECT_NE(goal->goal(), nullptr);
    world.destroy(levelmanager::instance->gameObject());
    seconds(0.5f);
    EXPECT_EQ(goal->goal(), nullptr);
    EXPECT_TRUE(goal->wantedVehicles().empty());
}

}  // namespace
}  // namespace mb::test
