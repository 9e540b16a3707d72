// The kit's arcade flight and its AI pilot on real Bullet bodies.
#include "CombatFixture.h"
#include "KitSupport.h"

#include "combat/BattleCenter.h"
#include "kit/ArcadeFlight.h"
#include "kit/FlightAI.h"
#include "kit/FlightSteering.h"

namespace mb::test {
namespace {

using Flight = KitTest;

// The caller picks the mode with `body`: with it the flight drives a Rigidbody with a box
// collider, without it there is only the transform to move. The body and collider are added before
// ArcadeFlight, and the AI pilot is left to the tests that need one.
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

// Inputs are throttle, pitch, roll and yaw, and they hold until the next call: one setInputs
// covers all 400 steps (8 s at 0.02 s each) up to MaxSpeed. Zero throttle then settles at
// MinSpeed, not at a standstill, and the height stays within half a unit both times although the
// body has weight.
TEST_F(Flight, ThrottleSetsTheSpeedBetweenTheLimitsAndItNeverSinks) {
    GameObject& plane = aircraft(world, {0, 100, 0}, true);
    ArcadeFlight& flight = *plane.getComponent<ArcadeFlight>();
    steps(1);
    flight.setInputs(1.0f, 0.0f, 0.0f, 0.0f);
    steps(400);
    EXPECT_NEAR(flight.speed(), flight.MaxSpeed, 1.0f);
    EXPECT_NEAR(plane.transform().position().y, 100.0f, 0.5f);  // no stall, no sink
    // The aircraft is built without a rotation, so forward is +z.
    EXPECT_GT(plane.transform().position().z, 200.0f);
    flight.setInputs(0.0f, 0.0f, 0.0f, 0.0f);
    steps(600);
    EXPECT_NEAR(flight.speed(), flight.MinSpeed, 0.5f);
    EXPECT_NEAR(plane.transform().position().y, 100.0f, 0.5f);
}

// One flight goes through three phases in a row, each starting from the attitude the last one
// left: climb, right bank, then hands off.
TEST_F(Flight, PitchClimbsAndRollBanksIntoATurnThatLevelsWhenLetGo) {
    GameObject& plane = aircraft(world, {0, 100, 0}, true);
    ArcadeFlight& flight = *plane.getComponent<ArcadeFlight>();
    steps(1);
    flight.setInputs(0.5f, 1.0f, 0.0f, 0.0f);
    steps(20);
    EXPECT_GT(plane.transform().position().y, 100.5f);
    flight.setInputs(0.5f, 0.0f, 1.0f, 0.0f);  // roll right
    steps(20);
    // Read only after 20 steps of roll, when the bank has built up, so the next 50 steps measure
    // the turn that the bank causes. Yaw input stays zero throughout.
    const float heading = plane.transform().eulerAngles().y;
    steps(50);
    EXPECT_GT(plane.transform().eulerAngles().y, heading);  // a right bank turns right
    flight.setInputs(0.5f, 0.0f, 0.0f, 0.0f);
    steps(200);
    const float bank = plane.transform().eulerAngles().z;
    // Angles run from 0 to 360, so almost level shows up at both ends: a bank of -2 degrees reads
    // 358. Both sides have to be accepted.
    EXPECT_TRUE(bank < 3.0f || bank > 357.0f) << bank;
}

// The counterpart of the level flight above: the same body, with the component off, drops more
// than 5 units in a second. The height is therefore held by ArcadeFlight and not by the body's
// settings.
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
    // The search for the centre has to be done by the end of the first step, since both checks
    // below come straight after it.
    steps(1);
    ASSERT_TRUE(ai.hasCentre());
    EXPECT_EQ(ai.centre(), (Vec3{200, 0, -100}));
    float farthest = 0.0f;
    Vec3 start = plane.transform().position();
    float travelled = 0.0f;
    for (int k = 0; k < 3000; ++k) {  // 60 s
        steps(1);
        // `start` is moved on to the last position each step, so `travelled` sums the path flown
        // and not the distance from the starting point.
        const Vec3 p = plane.transform().position();
        travelled += distance(p, start);
        start = p;
        // Height is dropped on both sides: the patrol radius is checked on the ground plane, so
        // flying at 40 does not count against it.
        farthest = std::max(farthest, distance(Vec3{p.x, 0, p.z}, Vec3{200, 0, -100}));
    }
    EXPECT_LT(farthest, 150.0f);
    // 500 units in 60 s is a mean of about 8 units a second, which circling on the spot would not
    // reach.
    EXPECT_GT(travelled, 500.0f);  // it flew, it did not hover
}

// The aircraft has no body here and starts 100 units behind the player at the same height, facing
// it along +z. Endless ammunition keeps a reload from deciding whether a shot lands within the 4
// s.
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
    // EXPECT_FALSE does not end the test, so an empty log must be kept away from the index. The
    // shooter on record is the aircraft itself, not its Gun child.
    if (!log.hits.empty()) {
        EXPECT_EQ(log.hits[0].second, &plane);
    }
}

// The steering, nose down at 70 degrees toward a point far ahead on the ground, pulls out above
// its floor instead of diving on at what lies ahead.
TEST_F(Flight, InASteepDiveTheSteeringPullsOutAboveItsFloor) {
    // At 70 degrees down each unit flown costs about 0.94 of height, so from 80 the ground is only
    // some 85 units of flight away.
    GameObject& plane = aircraft(world, {0, 80, 0}, true);
    plane.transform().setRotation(Quat::euler(70.0f, 0.0f, 0.0f));
    ArcadeFlight& flight = *plane.getComponent<ArcadeFlight>();
    steps(1);
    float lowest = 1e9f;
    for (int k = 0; k < 500; ++k) {  // 10 s
        // The steering is asked again every step from the current attitude; a single answer held
        // for the whole dive would not level out.
        const FlightSteer s = steerToward(plane.transform(), SteerGoal{{0, 0, 2000}, 0.0f, true, 40.0f, 1.0f});
        flight.setInputs(0.5f, s.pitch, s.roll, s.yaw);
        steps(1);
        lowest = std::min(lowest, plane.transform().position().y);
    }
    // The lowest point covers the whole path, the last height shows that the aircraft climbed back
    // and did not stay at the bottom of its pull-out.
    EXPECT_GT(lowest, 25.0f);
    EXPECT_GT(plane.transform().position().y, 35.0f);
}

// An AI pilot after a target on the ground keeps above its floor, and two AI aircraft flying at
// each other turn away before they meet.
TEST_F(Flight, AnAIAircraftKeepsAboveItsFloorAndClearOfTheOthers) {
    GameObject& centre = world.createObject("Centre");
    centre.addComponent<BattleCenter>();
    GameObject& player = solidBox(world, "Player", {0, 2, 0}, {4, 4, 4});
    player.setTag("Player");
    // The two start 140 apart, nose to nose at the same height, with the target on the ground
    // halfway between them, so both are drawn to the same spot.
    GameObject& a = aircraft(world, {0, 40, -70}, true);
    GameObject& b = aircraft(world, {0, 40, 70}, true);
    b.transform().setRotation(Quat::euler(0.0f, 180.0f, 0.0f));
    for (GameObject* o : {&a, &b}) {
        FlightAI& ai = o->addComponent<FlightAI>();
        ai.MinHeight = 30.0f;
        ai.PatrolRadius = 300.0f;
    }
    steps(1);
    float lowest = 1e9f, closest = 1e9f;
    for (int k = 0; k < 1000; ++k) {  // 20 s
        steps(1);
        lowest = std::min({lowest, a.transform().position().y, b.transform().position().y});
        closest = std::min(closest, distance(a.transform().position(), b.transform().position()));
    }
    // The bound is 10 below MinHeight, which leaves room for the pull-out to overshoot.
    EXPECT_GT(lowest, 20.0f);
    // The 6 x 1 x 5 boxes reach about 4 units from their middle, so centres 12 apart cannot touch.
    EXPECT_GT(closest, 12.0f);
}

// The centre is exactly the starting point, height included, even though the aircraft has already
// flown a step when it is read.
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
