// The kit's arcade flight and its AI pilot on real Bullet bodies.
#include "CombatFixture.h"
#include "KitSupport.h"

#include "combat/BattleCenter.h"
#include "kit/ArcadeFlight.h"
#include "kit/FlightAI.h"

namespace mb::test {
namespace {

using Flight = KitTest;

GameObject& aircraft(World& world, Vec3 at, bool body) {
    World::BuildScope scope(world);
    GameObject& o = world.createObject("Aircraft");
    o.transform().setPosition(at);
    if (body) {
        o.addComponent<Rigidbody>();
        o.addComponent<BoxCollider>().size = {6, 1, 5};
    }
    o.addComponent<ArcadeFlight>();
    return o;
}

TEST_F(Flight, ThrottleSetsTheSpeedBetweenTheLimitsAndItNeverSinks) {
    GameObject& plane = aircraft(world, {0, 100, 0}, true);
    ArcadeFlight& flight = *plane.getComponent<ArcadeFlight>();
    steps(1);
    flight.setInputs(1.0f, 0.0f, 0.0f, 0.0f);
    steps(400);
    EXPECT_NEAR(flight.speed(), flight.MaxSpeed, 1.0f);
    EXPECT_NEAR(plane.transform().position().y, 100.0f, 0.5f);  // no stall, no sink
    EXPECT_GT(plane.transform().position().z, 200.0f);
    flight.setInputs(0.0f, 0.0f, 0.0f, 0.0f);
    steps(600);
    EXPECT_NEAR(flight.speed(), flight.MinSpeed, 0.5f);
    EXPECT_NEAR(plane.transform().position().y, 100.0f, 0.5f);
}

TEST_F(Flight, PitchClimbsAndRollBanksIntoATurnThatLevelsWhenLetGo) {
    GameObject& plane = aircraft(world, {0, 100, 0}, true);
    ArcadeFlight& flight = *plane.getComponent<ArcadeFlight>();
    steps(1);
    flight.setInputs(0.5f, 1.0f, 0.0f, 0.0f);
    steps(20);
    EXPECT_GT(plane.transform().position().y, 100.5f);
    flight.setInputs(0.5f, 0.0f, 1.0f, 0.0f);  // roll right
    steps(20);
    const float heading = plane.transform().eulerAngles().y;
    steps(50);
    EXPECT_GT(plane.transform().eulerAngles().y, heading);  // a right bank turns right
    flight.setInputs(0.5f, 0.0f, 0.0f, 0.0f);
    steps(200);
    const float bank = plane.transform().eulerAngles().z;
    EXPECT_TRUE(bank < 3.0f || bank > 357.0f) << bank;
}

TEST_F(Flight, SwitchedOffItLetsGravityHaveTheBody) {
    GameObject& plane = aircraft(world, {0, 100, 0}, true);
    steps(5);
    plane.getComponent<ArcadeFlight>()->setEnabled(false);
    steps(50);
    EXPECT_LT(plane.transform().position().y, 95.0f);
}

TEST_F(Flight, AnAIAircraftFindsTheBattleCentreAndPatrolsInsideItsRadiusForAMinute) {
    GameObject& centre = world.createObject("Centre");
    centre.transform().setPosition({200, 0, -100});
    centre.addComponent<BattleCenter>();
    GameObject& plane = aircraft(world, {150, 40, -100}, true);
    FlightAI& ai = plane.addComponent<FlightAI>();
    ai.PatrolRadius = 150.0f;
    steps(1);
    ASSERT_TRUE(ai.hasCentre());
    EXPECT_EQ(ai.centre(), (Vec3{200, 0, -100}));
    float farthest = 0.0f;
    Vec3 start = plane.transform().position();
    float travelled = 0.0f;
    for (int k = 0; k < 3000; ++k) {  // 60 s
        steps(1);
        const Vec3 p = plane.transform().position();
        travelled += distance(p, start);
        start = p;
        farthest = std::max(farthest, distance(Vec3{p.x, 0, p.z}, Vec3{200, 0, -100}));
    }
    EXPECT_LT(farthest, 150.0f);
    EXPECT_GT(travelled, 500.0f);  // it flew, it did not hover
}

TEST_F(Flight, AnAIAircraftAttacksAHostileInRangeAndShootsIt) {
    GameObject& centre = world.createObject("Centre");
    centre.addComponent<BattleCenter>();
    GameObject& player = solidBox(world, "Player", {0, 40, 60}, {4, 4, 4});
    player.setTag("Player");
    HitLog& log = player.addComponent<HitLog>();
    GameObject& plane = aircraft(world, {0, 40, -40}, false);
    {
        World::BuildScope scope(world);
        GameObject& gun = world.createObject("Gun", &plane);
        gun.addComponent<WeaponLauncher>().InfinityAmmo = true;
        plane.addComponent<WeaponController>();
        plane.addComponent<FlightAI>();
    }
    seconds(4);
    EXPECT_EQ(plane.getComponent<FlightAI>()->target(), &player);
    EXPECT_FALSE(log.hits.empty());
    if (!log.hits.empty()) {
        EXPECT_EQ(log.hits[0].second, &plane);
    }
}

TEST_F(Flight, WithoutABattleCentreItPatrolsWhereItStartedAndSaysSo) {
    GameObject& plane = aircraft(world, {10, 40, 10}, false);
    FlightAI& ai = plane.addComponent<FlightAI>();
    steps(1);
    EXPECT_FALSE(ai.hasCentre());
    EXPECT_EQ(ai.centre(), (Vec3{10, 40, 10}));
    EXPECT_TRUE(world.log().contains("no BattleCenter"));
}

}  // namespace
}  // namespace mb::test
