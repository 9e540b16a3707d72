// The path mover on the game's Bullet physics: it drives a kinematic body round its path at its
// speed and limits, pauses without a time limit, keeps its distance from the car ahead, and shrugs
// off bad data. Component tests: objects are placed and triggers come from the physics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BulletPhysics.h"
#include "kit/PathTypes.h"
#include "kit/WaypointMover.h"
#include "kit/WaypointPath.h"
#include "platform/AnimationState.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "props/Knockdown.h"
#include "props/PropTypes.h"
#include "props/avoidtrafic.h"
#include "props/dooropener.h"
#include "props/playhorn.h"

namespace mb::test {
namespace {

class MoverPhysics : public ::testing::Test {
protected:
    MoverPhysics() {
        TypeRegistry& r = TypeRegistry::global();
        registerPlatformTypes(r);
        registerPhysicsTypes(r);
        registerPathTypes(r);
        registerPropTypes(r);
        w.physics().setBackend(makeBulletPhysics(w));
        GameObject& ground = w.createObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {400, 1, 400};
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(Time::kFixedStep);
    }
    void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep + 0.5f)); }

    WaypointPath& path(std::vector<Vec3> points, bool loop, std::vector<float> limits = {}) {
        WaypointPath& p = w.createObject("road").addComponent<WaypointPath>();
        p.points = std::move(points);
        p.loop = loop;
        p.speedLimits = std::move(limits);
        return p;
    }
    // A traffic car: a body and a box, the mover with its look-ahead ray from the front bumper.
    WaypointMover& car(const std::string& name, WaypointPath* road, float startDistance, float speed = 8.0f) {
        World::BuildScope scope(w);
        GameObject& o = w.createObject(name);
        o.setTag("traffic");
        o.addComponent<Rigidbody>().mass = 1200.0f;
        BoxCollider& box = o.addComponent<BoxCollider>();
        box.size = {1.9f, 1.4f, 4.4f};
        box.center = {0, 0.8f, 0};
        WaypointMover& m = o.addComponent<WaypointMover>();
        m.path = road;
        m.speed = speed;
        m.startDistance = startDistance;
        m.lookAhead = 9.0f;
        m.stopDistance = 2.5f;
        m.rayOrigin = {0, 0.8f, 2.3f};
        return m;
    }

    World w;
};

TEST_F(MoverPhysics, DrivesAKinematicBodyRoundTheLoopAtItsSpeedAndLimits) {
    WaypointPath& road = path({{0, 0, 0}, {0, 0, 60}, {40, 0, 60}, {40, 0, 0}}, true, {0, 4});
    WaypointMover& m = car("car", &road, 0.0f);
    steps(1);
    Rigidbody* body = m.gameObject().getComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    seconds(4.0f);
    EXPECT_NEAR(m.currentSpeed(), 8.0f, 1e-4f);
    EXPECT_GT(m.transform().position().z, 20.0f);

    float biggestTurn = 0.0f, slowest = 1e9f;
    Vec3 facing = m.transform().forward();
    for (int i = 0; i < 1500; ++i) {
        steps(1);
        Vec3 p = m.transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        Vec3 f = m.transform().forward();
        biggestTurn = std::max(biggestTurn, std::acos(std::clamp(dot(f, facing), -1.0f, 1.0f)) * kRadToDeg);
        facing = f;
        if (p.z > 59.0f && p.x > 8.0f && p.x < 32.0f) {
            slowest = std::min(slowest, m.currentSpeed());
            EXPECT_LE(m.currentSpeed(), 4.0f + 1e-4f);
        }
    }
    EXPECT_LT(biggestTurn, 5.0f) << "corners are taken in small turns per step";
    EXPECT_NEAR(slowest, 4.0f, 0.1f) << "the second segment is limited to 4 m/s";
    EXPECT_NEAR(m.transform().position().y, 0.0f, 1e-3f) << "a kinematic body doesn't fall";
}

TEST_F(MoverPhysics, PausedWithoutLimitItStaysAndResumesWhereItStopped) {
    WaypointPath& road = path({{0, 0, 0}, {0, 0, 300}}, false);
    WaypointMover& m = car("car", &road, 10.0f);
    seconds(2.0f);
    m.pause();
    float at = m.distance();
    Vec3 where = m.transform().position();
    seconds(60.0f);
    EXPECT_TRUE(m.isPaused());
    EXPECT_EQ(m.distance(), at);
    EXPECT_EQ(m.transform().position(), where);
    m.pause();  // again: nothing changes
    m.resume();
    steps(1);
    EXPECT_GT(m.distance(), at);
    EXPECT_LT(m.distance(), at + 0.1f) << "from where it stopped, picking up speed";
    seconds(40.0f);
    EXPECT_TRUE(m.finished()) << "an open path ends";
    EXPECT_NEAR(m.transform().position().z, 300.0f, 1e-3f);
}

TEST_F(MoverPhysics, KeepsItsDistanceFromAStoppedCarAheadAndDrivesOnWithIt) {
    WaypointPath& road = path({{0, 0, 0}, {0, 0, 300}}, false);
    WaypointMover& lead = car("lead", &road, 40.0f);
    WaypointMover& next = car("next", &road, 5.0f);
    lead.pause();
    seconds(10.0f);
    float gap = lead.distance() - next.distance() - 4.4f;
    EXPECT_GE(gap, 2.5f - 0.2f) << "no ramming";
    EXPECT_LT(gap, 4.0f) << "it closes up behind";
    EXPECT_TRUE(next.blocked());
    EXPECT_EQ(next.currentSpeed(), 0.0f);

    lead.resume();
    seconds(3.0f);
    EXPECT_GT(next.distance(), 30.0f);
}

// A mover standing across the road holds the car only a moment (the other may be waiting for
// this one): then it drives on through; scenery never stops it.
TEST_F(MoverPhysics, CrossingTrafficAndSceneryDoNotStopIt) {
    WaypointPath& road = path({{0, 0, 0}, {0, 0, 300}}, false);
    WaypointPath& cross = path({{-10, 0, 20}, {100, 0, 20}}, false);
    WaypointMover& m = car("car", &road, 0.0f);
    WaypointMover& crossing = car("crossing", &cross, 10.0f);
    crossing.pause();  // stands across the road
    GameObject& wall = w.createObject("wall");
    wall.transform().setPosition({0, 1, 60});
    wall.addComponent<BoxCollider>().size = {6, 2, 1};
    seconds(5.0f);
    EXPECT_LT(m.distance(), 20.0f) << "waited a moment in front of it";
    seconds(10.0f);
    EXPECT_GT(m.distance(), 60.0f);
}

// A car crossing ahead is given way to until it has gone by; one coming the other way in the next
// lane over is not (it keeps to its lane), nor does the car stop for it.
TEST_F(MoverPhysics, ACarCrossingAheadIsWaitedForAndOneComingTheOtherWayIsNot) {
    WaypointPath& road = path({{0, 0, 0}, {0, 0, 300}}, false);
    WaypointPath& cross = path({{-6, 0, 30}, {100, 0, 30}}, false);
    WaypointMover& m = car("car", &road, 0.0f);
    WaypointMover& crossing = car("crossing", &cross, 0.0f, 2.0f);
    float closest = 1e9f, slowest = 1e9f;
    for (int i = 0; i < 50 * 12; ++i) {
        steps(1);
        Vec3 a = m.transform().position(), b = crossing.transform().position();
        closest = std::min(closest, std::hypot(a.x - b.x, a.z - b.z));
        if (m.distance() > 10.0f && m.distance() < 26.0f) slowest = std::min(slowest, m.currentSpeed());
    }
    EXPECT_GT(closest, 3.0f) << "never drove into it";
    EXPECT_LT(slowest, 3.0f) << "slowed down for it, from 8 m/s";
    EXPECT_GT(m.distance(), 40.0f) << "and went on when it had passed";

    WaypointPath& back = path({{0.5f, 0, 200}, {0.5f, 0, 0}}, false);
    WaypointMover& oncoming = car("oncoming", &back, 0.0f);
    float before = m.distance();
    seconds(8.0f);
    EXPECT_GT(m.distance(), before + 50.0f);
    EXPECT_GT(oncoming.distance(), 50.0f);
}

TEST_F(MoverPhysics, BadDataLeavesTheObjectWhereItIsAndSaysWhy) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        bool withPath;
        float speed, acceleration;
        const char* logged;
    };
    const Case cases[] = {
        {"no path", {}, false, 5, 4, "it has no path"},
        {"one point", {{1, 0, 1}}, true, 5, 4, "at least two different points"},
        {"repeated points", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, true, 5, 4, "at least two different points"},
        {"zero speed", {{0, 0, 0}, {0, 0, 9}}, true, 0, 4, "speed must be above 0"},
        {"negative speed", {{0, 0, 0}, {0, 0, 9}}, true, -3, 4, "speed must be above 0"},
        {"speed not a number", {{0, 0, 0}, {0, 0, 9}}, true, std::nanf(""), 4, "speed must be above 0"},
        {"acceleration of 0", {{0, 0, 0}, {0, 0, 9}}, true, 5, 0, "acceleration must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.log().clear();
        WaypointPath* road = c.withPath ? &path(c.points, true) : nullptr;
        WaypointMover& m = car(c.what, road, 0.0f, c.speed);
        m.acceleration = c.acceleration;
        m.transform().setPosition({7, 0, 7});
        seconds(1.0f);
        Vec3 p = m.transform().position();  // the body stays dynamic and settles on the ground
        EXPECT_NEAR(p.x, 7.0f, 1e-3f);
        EXPECT_NEAR(p.z, 7.0f, 1e-3f);
        EXPECT_TRUE(std::isfinite(p.y));
        EXPECT_TRUE(w.log().contains(c.logged)) << "log: " << (w.log().lines().empty() ? "" : w.log().lines().back().text);
        w.destroyImmediate(m.gameObject());
    }
}

// Broken scene data among sound objects, all at once: a car on a path of one point, a car with a
// speed that is not a number, a traffic zone whose car has no mover, a door without its "door1"
// state. Each says why once in the log and stands still; the sound car beside them drives on, and
// an agent passing the broken door changes nothing.
TEST_F(MoverPhysics, BrokenDataStandsStillSaysSoOnceAndStopsNothingElse) {
    WaypointPath& road = path({{0, 0, 0}, {0, 0, 300}}, false);
    WaypointPath& dot = path({{20, 0, 5}}, false);
    WaypointMover& good = car("good", &road, 0.0f);
    WaypointMover& onADot = car("on a dot", &dot, 0.0f);
    WaypointMover& nanSpeed = car("nan speed", &road, 0.0f, std::nanf(""));
    onADot.transform().setPosition({20, 0, 5});
    nanSpeed.transform().setPosition({-20, 0, 5});
    dooropener* door = nullptr;
    Collider* agent = nullptr;
    Collider* doorway = nullptr;
    Collider* zoneArea = nullptr;
    Collider* robot = nullptr;
    {
        World::BuildScope scope(w);
        GameObject& zone = w.createObject("zone without a car");
        zone.transform().setPosition({60, 0, 60});
        zoneArea = &zone.addComponent<BoxCollider>();
        zoneArea->isTrigger = true;
        zone.addComponent<avoidtrafic>().car = &zone;  // no mover on it
        GameObject& player = w.createObject("robot");
        player.setTag("Player");
        robot = &player.addComponent<BoxCollider>();
        GameObject& hinge = w.createObject("door");
        hinge.transform().setPosition({40, 0, 40});
        doorway = &hinge.addComponent<SphereCollider>();
        doorway->isTrigger = true;
        hinge.addComponent<Animator>();
        door = &hinge.addComponent<dooropener>();
        door->endangle = 90;
        GameObject& walker = w.createObject("walker");
        walker.setTag("Emerald AI");
        agent = &walker.addComponent<BoxCollider>();
    }
    for (int i = 0; i < 5; ++i) {
        seconds(1.0f);
        w.physics().sendTriggerEnter(*doorway, *agent);
        w.physics().sendTriggerExit(*doorway, *agent);
        w.physics().sendTriggerEnter(*zoneArea, *robot);
        w.physics().sendTriggerExit(*zoneArea, *robot);
    }
    EXPECT_GT(good.distance(), 25.0f);
    EXPECT_NEAR(onADot.transform().position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(nanSpeed.transform().position().x, -20.0f, 1e-3f);
    EXPECT_NEAR(door->transform().localEulerAngles().y, 0.0f, 1e-3f);
    auto lines = [&](const std::string& text) {
        std::size_t n = 0;
        for (const Log::Line& l : w.log().lines()) n += l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lines("\"on a dot\" stands still"), 1u);
    EXPECT_EQ(lines("\"nan speed\" stands still"), 1u);
    EXPECT_EQ(lines("has no path mover"), 1u);
    EXPECT_EQ(lines("door \"door\" stands still"), 1u);
}

// A vehicle driven hard into a walker: the walker's trigger capsule lets the vehicle through (it
// doesn't stop as against a wall) and the walker falls; a slow one only brushes past.
TEST_F(MoverPhysics, AVehicleDrivingIntoAWalkerGoesThroughAndKnocksThemDown) {
    for (float speed : {12.0f, 3.0f}) {
        SCOPED_TRACE("at " + std::to_string(speed) + " m/s");
        WaypointPath& walk = path({{0, 0, 20}, {10, 0, 20}}, false);
        Knockdown* knock = nullptr;
        Rigidbody* body = nullptr;
        {
            World::BuildScope scope(w);
            GameObject& person = w.createObject("walker");
            person.setTag("Emerald AI");
            person.addComponent<Rigidbody>().mass = 70.0f;
            CapsuleCollider& capsule = person.addComponent<CapsuleCollider>();
            capsule.isTrigger = true;
            capsule.radius = 0.3f;
            capsule.height = 1.7f;
            capsule.center = {0, 1.0f, 0};
            WaypointMover& m = person.addComponent<WaypointMover>();
            m.path = &walk;
            m.speed = 0.2f;  // stepping off the kerb, in the vehicle's way
            m.startDistance = 0.0f;
            knock = &person.addComponent<Knockdown>();
            GameObject& vehicle = w.createObject("vehicle");
            vehicle.transform().setPosition({0, 1.0f, 0});
            body = &vehicle.addComponent<Rigidbody>();
            body->mass = 1500.0f;
            body->useGravity = false;
            BoxCollider& box = vehicle.addComponent<BoxCollider>();
            box.size = {2, 1.2f, 4};
            vehicle.addComponent<VehicleController>();
        }
        steps(1);
        body->setVelocity({0, 0, speed});
        bool fell = false;
        for (int i = 0; i < 50 * 4; ++i) {
            steps(1);
            fell = fell || knock->down();
        }
        EXPECT_EQ(fell, speed > 5.0f);
        EXPECT_GT(body->transform().position().z, 30.0f * speed / 12.0f) << "through, not stopped";
        w.destroyImmediate(knock->gameObject());
        w.destroyImmediate(body->gameObject());
        w.destroyImmediate(walk.gameObject());
        steps(1);
    }
}

// A traffic car with its zone ahead of the bumper meets a robot standing on the road.
TEST_F(MoverPhysics, ACarStopsShortOfThePlayerWithOneHonkAndDrivesOnASecondAfterTheyLeft) {
    WaypointPath& road = path({{0, 0, 0}, {0, 0, 300}}, false);
    WaypointMover* m = nullptr;
    {
        World::BuildScope scope(w);
        m = &car("car", &road, 0.0f);
        GameObject& zoneObject = w.createObject("zone", &m->gameObject());
        zoneObject.transform().setLocalPosition({0, 1, 5.2f});
        BoxCollider& area = zoneObject.addComponent<BoxCollider>();
        area.isTrigger = true;
        area.size = {3.2f, 2, 5.5f};
        zoneObject.addComponent<avoidtrafic>().car = &m->gameObject();
        GameObject& horn = w.createObject("horn");
        AudioSource& source = horn.addComponent<AudioSource>();
        playhorn& h = horn.addComponent<playhorn>();
        h.audio = &source;
        h.impact = std::make_shared<AudioClip>("horn");
    }
    GameObject& robot = w.createObject("robot");
    robot.setTag("Player");
    robot.transform().setPosition({0, 0, 40});
    CapsuleCollider& capsule = robot.addComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};
    robot.addComponent<Rigidbody>().mass = 80.0f;

    seconds(8.0f);
    EXPECT_TRUE(m->isPaused());
    EXPECT_EQ(w.audio().countPlayed("horn"), 1);
    float front = m->transform().position().z + 2.2f;
    EXPECT_LT(front, robot.transform().position().z - 1.5f) << "stopped short of the robot";
    EXPECT_GT(front, robot.transform().position().z - 8.0f);

    robot.transform().setPosition({8, 0, 40});  // off the road
    float stoppedAt = m->distance();
    seconds(0.9f);
    EXPECT_EQ(m->distance(), stoppedAt);
    seconds(0.4f);
    EXPECT_GT(m->distance(), stoppedAt);
    seconds(3.0f);
    EXPECT_GT(m->transform().position().z, 45.0f);
    EXPECT_EQ(w.audio().countPlayed("horn"), 1);
}

// A person on a walk through a doorway: the door's trigger sees the kinematic walker, swings open
// for it and closes behind it, and plays "door1" three seconds later. The city's people are
// triggers themselves (a vehicle drives into them, not against them); a trigger walker opens the
// door as a solid one does.
TEST_F(MoverPhysics, APersonWalkingThroughADoorwayOpensTheDoorAndItClosesBehindThem) {
    for (bool triggerWalker : {false, true}) {
        SCOPED_TRACE(triggerWalker ? "a walker whose capsule is a trigger" : "a solid walker");
        WaypointPath& walk = path({{0.6f, 0, -8}, {0.6f, 0, 8}}, false);
        dooropener* door = nullptr;
        Animator* animator = nullptr;
        WaypointMover* person = nullptr;
        {
            World::BuildScope scope(w);
            GameObject& hinge = w.createObject("door");
            SphereCollider& zone = hinge.addComponent<SphereCollider>();
            zone.isTrigger = true;
            zone.radius = 2.2f;
            zone.center = {0, 1, 0};
            animator = &hinge.addComponent<Animator>();
            AnimationState& rattle = hinge.addComponent<AnimationState>();
            rattle.state = "door1";
            rattle.loop = false;
            door = &hinge.addComponent<dooropener>();
            door->endangle = 90;
            door->speed = 0.8f;
            GameObject& body = w.createObject("walker");
            body.setTag("Emerald AI");
            body.addComponent<Rigidbody>().mass = 70.0f;
            CapsuleCollider& capsule = body.addComponent<CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            capsule.center = {0, 0.9f, 0};
            capsule.isTrigger = triggerWalker;
            person = &body.addComponent<WaypointMover>();
            person->path = &walk;
            person->speed = 1.4f;
        }
        auto angle = [&] { return door->transform().localEulerAngles().y; };
        float widest = 0.0f, atTheDoorway = -1.0f;
        for (int i = 0; i < 50 * 14 && !person->finished(); ++i) {
            steps(1);
            widest = std::max(widest, angle());
            if (std::abs(person->transform().position().z) < 0.05f) atTheDoorway = angle();
        }
        EXPECT_NEAR(atTheDoorway, 90.0f, 0.5f) << "open when the walker passes the door";
        EXPECT_NEAR(widest, 90.0f, 0.5f);
        EXPECT_NEAR(angle(), 0.0f, 0.5f) << "closed behind the walker";
        EXPECT_TRUE(door->opened);
        seconds(3.0f);
        ASSERT_EQ(animator->playedStates().size(), 1u);
        EXPECT_EQ(animator->currentState(), "door1");
        w.destroyImmediate(door->gameObject());
        w.destroyImmediate(person->gameObject());
        w.destroyImmediate(walk.gameObject());
        steps(1);
    }
}

}  // namespace
}  // namespace mb::test
