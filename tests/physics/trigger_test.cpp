// Trigger zones: enter once, a stay per step and collider inside, exit once; who detects whom;
// what disabling, deactivating and destroying either side does.

#include "PhysicsFixture.h"

namespace mb::test {
namespace {

class Trigger : public PhysicsTest {};

// How a body gets into the zone and out again.
enum class Motion { Teleported, KinematicMoved, Flying };

// One way of moving the visitor; the name becomes the suffix of the test's name.
struct MotionCase {
    const char* name;
    Motion motion;
};

class TriggerMotion : public PhysicsTest, public ::testing::WithParamInterface<MotionCase> {};

// The three motions share one check of the event sequence: enter, then stays on consecutive steps,
// then exit. Teleported and KinematicMoved both jump by setting the transform and differ only in
// whether the body is kinematic.
TEST_P(TriggerMotion, BodyMovedIntoZoneGivesOneEnterAStayPerStepAndOneExit) {
    Recorder& z = zone("zone", {0, 0, 0}, {4, 4, 4});
    GameObject& b = crate("box", {0, 0, -10});
    Rigidbody& body = *b.getComponent<Rigidbody>();
    // Under gravity the flying box would drop about 11 m in the 1.5 s it needs to reach the zone,
    // and miss it.
    body.useGravity = false;
    Motion m = GetParam().motion;
    if (m == Motion::KinematicMoved) body.setKinematic(true);
    steps(3);
    ASSERT_TRUE(z.events.empty());

    int inside = 0;
    if (m == Motion::Flying) {
        // 5 m/s across a 4 m zone, the box 1 m deep: it overlaps for about (4 + 1) / 5 s.
        body.setVelocity({0, 0, 5});
        // From z -10 the box first touches the zone at z -2.5, after 1.5 s or 75 steps, and leaves
        // it at 2.5, after 125. The 250 steps carry it well past, so the exit is recorded too.
        steps(250);
        inside = z.count("stay");
        EXPECT_NEAR(inside, 50, 2);
    } else {
        b.transform().setPosition({0, 0, 0});
        steps(10);
        b.transform().setPosition({0, 0, 10});
        steps(5);
        // Ten steps in the middle give ten stays; the step that finds the box gone brings the exit
        // and no further stay.
        inside = 10;
    }

    // Stops the test if either event is missing, since the lines below read the first, second and
    // last entries of the list.
    ASSERT_EQ(z.count("enter"), 1);
    ASSERT_EQ(z.count("exit"), 1);
    EXPECT_EQ(z.count("stay"), inside);
    EXPECT_EQ(z.events.front().kind, "enter");
    EXPECT_EQ(z.events.back().kind, "exit");
    EXPECT_EQ(z.events.front().other, "box");
    // The enter comes with the first stay, on the same step; every later step of the stay has
    // exactly one.
    EXPECT_EQ(z.events[0].step, z.events[1].step);
    // Entry 0 is the enter and entry 1 the first stay, so comparing starts at 2; the bound leaves
    // out the exit at the end. With ten stays there are 12 entries and i runs from 2 to 10.
    for (std::size_t i = 2; i + 1 < z.events.size(); ++i) EXPECT_EQ(z.events[i].step, z.events[i - 1].step + 1);
}

INSTANTIATE_TEST_SUITE_P(Motions, TriggerMotion,
                         ::testing::Values(MotionCase{"teleported", Motion::Teleported},
                                           MotionCase{"kinematic", Motion::KinematicMoved},
                                           MotionCase{"flying", Motion::Flying}),
                         [](const auto& info) { return std::string(info.param.name); });

// The zone reaches 3 m to each side, enough for the box at x 0, its part at x 2 and later the
// other crate at x -2.
TEST_F(Trigger, TwoCollidersInsideGiveTwoStaysPerStep) {
    Recorder& z = zone("zone", {0, 0, 0}, {6, 6, 6});
    // One body with a collider on itself and one on a child: each counts on its own.
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    GameObject& part = object("part", {2, 0, 0}, &b);
    addBox(part, {1, 1, 1});
    steps(4);
    EXPECT_EQ(z.count("enter"), 2);
    EXPECT_EQ(z.count("stay", "box"), 4);
    EXPECT_EQ(z.count("stay", "part"), 4);

    // A second body inside as well.
    z.clear();
    GameObject& other = crate("other", {-2, 0, 0});
    other.getComponent<Rigidbody>()->useGravity = false;
    steps(3);
    EXPECT_EQ(z.count("enter"), 1);
    // Three colliders over three steps. Clearing the recorder does not make the zone forget who is
    // inside, so only the new crate enters.
    EXPECT_EQ(z.count("stay"), 9);
}

// Disabling the zone ends its reports without an exit, unlike a visitor that is disabled inside
// it. Listeners that count on a matching exit get none here.
TEST_F(Trigger, DisabledTriggerSendsNothing) {
    Recorder& z = zone("zone", {0, 0, 0});
    BoxCollider& area = *z.gameObject().getComponent<BoxCollider>();
    area.setEnabled(false);
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    steps(5);
    EXPECT_TRUE(z.events.empty());

    // Enabled with the box inside: it enters. Disabled while it is inside: no exit, nothing more.
    area.setEnabled(true);
    steps(2);
    EXPECT_EQ(z.kinds(), (std::vector<std::string>{"enter", "stay", "stay"}));
    z.clear();
    area.setEnabled(false);
    steps(3);
    b.transform().setPosition({0, 0, 20});
    steps(3);
    EXPECT_TRUE(z.events.empty());
}

// Which colliders a trigger detects: like the common engines, a trigger needs a body on at least
// one side.
struct DetectCase {
    const char* name;
    bool zoneHasBody;
    bool visitorHasBody;
    // Only read when visitorHasBody is set; a visitor without a body is static.
    bool visitorKinematic;
    bool visitorTrigger;
    bool detected;
};

class TriggerDetection : public PhysicsTest, public ::testing::WithParamInterface<DetectCase> {};

// Zone and visitor overlap from the start, so a detected pair gives one enter and, over two steps,
// two stays. The zone's body, where it has one, is kinematic, which keeps the zone in place.
TEST_P(TriggerDetection, TriggerNeedsABodyOnOneSide) {
    const DetectCase& c = GetParam();
    Recorder& z = zone("zone", {0, 0, 0});
    if (c.zoneHasBody) addBody(z.gameObject(), 1.0f, true);
    GameObject& v = object("visitor", {0, 0, 0});
    addBox(v, {1, 1, 1}, c.visitorTrigger);
    if (c.visitorHasBody) {
        Rigidbody& b = addBody(v, 1.0f, c.visitorKinematic);
        b.useGravity = false;
    }
    steps(2);
    EXPECT_EQ(z.count("enter"), c.detected ? 1 : 0);
    EXPECT_EQ(z.count("stay"), c.detected ? 2 : 0);
}

// A pair with no body on either side stays undetected, even if the visitor is a trigger itself.
// One body is enough, on either side and kinematic or not: a kinematic zone detects a plain static
// collider.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerDetection,
    ::testing::Values(DetectCase{"staticZoneDynamicBody", false, true, false, false, true},
                      DetectCase{"staticZoneKinematicBody", false, true, true, false, true},
                      DetectCase{"staticZoneStaticCollider", false, false, false, false, false},
                      DetectCase{"staticZoneStaticTrigger", false, false, false, true, false},
                      DetectCase{"staticZoneTriggerOnBody", false, true, false, true, true},
                      DetectCase{"kinematicZoneStaticCollider", true, false, false, false, true},
                      DetectCase{"kinematicZoneKinematicBody", true, true, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The sensor box encloses the truck's own collider completely, so the overlap is certain. It must
// still be ignored, because the sensor is a child of the truck and belongs to the same body.
TEST_F(Trigger, BodyOwnTriggerDoesNotDetectItsOwnColliders) {
    GameObject& b = crate("truck", {0, 0, 0}, {2, 1, 4});
    b.getComponent<Rigidbody>()->useGravity = false;
    GameObject& sensor = object("sensor", {0, 0, 0}, &b);
    addBox(sensor, {3, 2, 5}, true);
    Recorder& r = sensor.addComponent<Recorder>();
    steps(3);
    EXPECT_TRUE(r.events.empty());
}

// ---- the other side leaves while inside ---------------------------------------------------

TEST_F(Trigger, VisitorDeactivatedInsideExitsAtTheNextStepAndEntersAgainWhenBack) {
    Recorder& z = zone("zone", {0, 0, 0});
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    steps(2);
    z.clear();
    b.setActive(false);
    steps(3);
    // Three steps ran, yet there is a single exit: it is sent once and the visitor is then
    // forgotten. The object still exists, so the event can name its collider.
    ASSERT_EQ(z.kinds(), std::vector<std::string>{"exit"});
    EXPECT_EQ(z.events[0].collider, b.getComponent<BoxCollider>());
    z.clear();
    b.setActive(true);
    steps(1);
    EXPECT_EQ(z.kinds(), (std::vector<std::string>{"enter", "stay"}));
}

TEST_F(Trigger, VisitorColliderOrBodyDisabledInsideExits) {
    Recorder& z = zone("zone", {0, 0, 0});
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    steps(2);
    z.clear();
    b.getComponent<BoxCollider>()->setEnabled(false);
    steps(2);
    EXPECT_EQ(z.kinds(), std::vector<std::string>{"exit"});

    // A body switched off leaves its collider behind as a static one: static with static, gone.
    b.getComponent<BoxCollider>()->setEnabled(true);
    // Lets the box enter again, so that the second half also starts with it inside; the clear then
    // drops those events.
    steps(1);
    z.clear();
    b.getComponent<Rigidbody>()->setEnabled(false);
    steps(2);
    EXPECT_EQ(z.kinds(), std::vector<std::string>{"exit"});
}

// Destruction takes effect at the end of the frame, so the box still gets one stay in that frame's
// step and then vanishes without an exit. Compare deactivation, which does send one. The second
// box shows that the zone goes on working: three steps, three stays.
TEST_F(Trigger, VisitorDestroyedInsideGivesNoExit) {
    Recorder& z = zone("zone", {0, 0, 0});
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    GameObject& b2 = crate("box2", {1, 0, 0});
    b2.getComponent<Rigidbody>()->useGravity = false;
    steps(2);
    z.clear();
    world.destroy(b);
    steps(1);  // the frame ends with the box gone
    steps(2);
    // The step of the destroying frame still saw the box; after it, only box2 stays.
    EXPECT_EQ(z.count("exit"), 0);
    EXPECT_EQ(z.count("stay", "box2"), 3);
    EXPECT_EQ(z.count("stay", "box"), 1);
}

// The zone goes by what is inside when a step runs, not by each switch. Off and on again before
// the next step therefore leaves no exit and no second enter.
TEST_F(Trigger, VisitorSwitchedOffAndOnBetweenStepsChangesNothing) {
    Recorder& z = zone("zone", {0, 0, 0});
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    steps(2);
    z.clear();
    b.setActive(false);
    b.setActive(true);
    b.getComponent<BoxCollider>()->setEnabled(false);
    b.getComponent<BoxCollider>()->setEnabled(true);
    steps(2);
    EXPECT_EQ(z.kinds(), (std::vector<std::string>{"stay", "stay"}));
}

// ---- the trigger leaves while something is inside ------------------------------------------

TEST_F(Trigger, ZoneDeactivatedSendsNothingAndReactivatedEntersAgain) {
    // Unlike a visitor that leaves, a zone switched off sends no exit, but it does forget its
    // visitors: the box, which never moved, enters anew once the zone is back.
    Recorder& z = zone("zone", {0, 0, 0});
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    steps(2);
    z.clear();
    z.gameObject().setActive(false);
    steps(3);
    EXPECT_TRUE(z.events.empty());
    z.gameObject().setActive(true);
    steps(1);
    EXPECT_EQ(z.kinds(), (std::vector<std::string>{"enter", "stay"}));
}

TEST_F(Trigger, ZoneDestroyedWhileSomethingIsInsideIsQuiet) {
    Recorder& z = zone("zone", {0, 0, 0});
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    steps(2);
    world.destroy(z.gameObject());
    steps(3);
    // The recorder sits on the destroyed zone, so z must not be read any more; the check goes
    // through the world instead.
    EXPECT_EQ(world.find("zone"), nullptr);
}

TEST_F(Trigger, ZoneMovedOntoABodyDetectsIt) {
    Recorder& z = zone("zone", {20, 0, 0});
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    steps(2);
    EXPECT_TRUE(z.events.empty());
    // The zone has no body and is moved by its transform alone, while the box stays put. The next
    // step must still find the new overlap.
    z.transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_EQ(z.kinds(), (std::vector<std::string>{"enter", "stay"}));
}

TEST_F(Trigger, ZoneOnAnInactiveParentWakesWithIt) {
    GameObject& mission = object("mission", {0, 0, 0});
    // Switched off before the zone is created, so the collider and the recorder are added while
    // their parent is inactive and first come alive with it.
    mission.setActive(false);
    GameObject& zoneObject = object("zone", {0, 0, 0}, &mission);
    addBox(zoneObject, {4, 4, 4}, true);
    Recorder& z = zoneObject.addComponent<Recorder>();
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    steps(2);
    EXPECT_TRUE(z.events.empty());
    mission.setActive(true);
    steps(1);
    EXPECT_EQ(z.kinds(), (std::vector<std::string>{"enter", "stay"}));
}

TEST_F(Trigger, TimeScaleZeroStopsSteps) {
    Recorder& z = zone("zone", {0, 0, 0});
    GameObject& b = crate("box", {0, 0, 0});
    b.getComponent<Rigidbody>()->useGravity = false;
    // With time standing still the five frames run no physics step, so the overlap goes unnoticed.
    // The first step after time resumes reports it as a fresh enter.
    world.time().setTimeScale(0.0f);
    steps(5);
    EXPECT_TRUE(z.events.empty());
    world.time().setTimeScale(1.0f);
    steps(1);
    EXPECT_EQ(z.kinds(), (std::vector<std::string>{"enter", "stay"}));
}

}  // namespace
}  // namespace mb::test
