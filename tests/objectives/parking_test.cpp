// The parking zones level1, level2, levelplane and CarDetection2: set-up, completion and the
// delayed hand-over to the next zone.
#include "ObjectiveFixture.h"

namespace mb::test {
namespace {

// The tests share one pattern: build a ZoneRig, let a step run the zone's set-up, hold the vehicle
// inside until the bar is full, then advance the clock and check which objects are switched on.
// The helpers below give typed access to the zone component and a default number of stays for the
// slower zones; CarDetection2 tests pass their own.
class Parking : public ObjectiveTest {
protected:
    // Z must be the component that the rig's ZoneKind puts on the zone, because the result of
    // getComponent is dereferenced without a check.
    template <class Z>
    Z& zoneOf(const ZoneRig& r) {
        return *r.zone->getComponent<Z>();
    }
    // Fills the bar to completion.
    void park(const ZoneRig& r, int stepsToFull = 201) { holdInside(r, stepsToFull); }
};

// ---- level1 ----

TEST_F(Parking, Level1TakesTheSelectedVariantsVehicleAndItsBody) {
    // The choice is stored before the first step, as the set-up reads it there. The value is an
    // index, so 1 picks trucks[1], the second entry.
    w.prefs().setInt("Gun", 1);
    ZoneRig r = rig(ZoneKind::Level1);
    steps(1);
    level1& z = zoneOf<level1>(r);
    truckselected& choice = *r.zone->getComponent<truckselected>();
    EXPECT_EQ(z.mainvehicle.get(), choice.trucks[1].get());
    EXPECT_TRUE(choice.trucks[1]->activeSelf());
    EXPECT_FALSE(choice.trucks[0]->activeSelf());
    EXPECT_EQ(z.car.get(), choice.trucks[1]->getComponent<Rigidbody>());
    EXPECT_EQ(z.arrow.get(), w.findWithTag("arrow"));
}

// Both rigs start switched off, so that the trucks' own bodies can be removed before either set-up
// looks for one.
TEST_F(Parking, Level1FindsTheBodyAmongTheChildrenOrKeepsTheSceneOne) {
    ZoneRig r = rig(ZoneKind::Level1, false);
    level1& z = zoneOf<level1>(r);
    GameObject& truck = *r.zone->getComponent<truckselected>()->trucks[0];
    w.destroy(*truck.getComponent<Rigidbody>());
    // The body sits two levels down (truck, frame, chassis), so a search of the direct children
    // alone would miss it.
    Rigidbody& inner = object("chassis", &object("frame", &truck)).addComponent<Rigidbody>();

    ZoneRig bare = rig(ZoneKind::Level1, false);
    level1& zb = zoneOf<level1>(bare);
    GameObject& bareTruck = *bare.zone->getComponent<truckselected>()->trucks[0];
    w.destroy(*bareTruck.getComponent<Rigidbody>());
    Rigidbody& fromScene = object("scene body").addComponent<Rigidbody>();
    // This truck has no body at any level, so the set-up must leave the hand-made link as it is.
    zb.car = &fromScene;

    steps(1);  // the bodies go
    // Activation comes after the step above; otherwise the set-up could still find the bodies that
    // are being destroyed.
    r.zone->setActive(true);
    bare.zone->setActive(true);
    steps(1);
    EXPECT_EQ(z.car.get(), &inner);
    EXPECT_EQ(zb.car.get(), &fromScene);
}

// Index 2 into a list cut to two entries is out of range. The set-up then gets neither a truck nor
// a body, and without a body the stays add nothing to the bar.
TEST_F(Parking, Level1WithTooFewTrucksActivatesNothingAndNeverFills) {
    w.prefs().setInt("Gun", 2);
    ZoneRig r = rig(ZoneKind::Level1);
    truckselected& choice = *r.zone->getComponent<truckselected>();
    // The object is fetched before its entry is dropped, so the test can still prove that it was
    // not switched on.
    GameObject* third = choice.trucks[2].get();
    choice.trucks.pop_back();
    // 300 stays are well over the 201 that fill a working zone, so an empty bar is not a matter of
    // too little time.
    holdInside(r, 300);
    EXPECT_FALSE(third->activeSelf());
    EXPECT_FALSE(zoneOf<level1>(r).car.present());
    EXPECT_EQ(r.bar->fillAmount(), 0.0f);  // every stay stops at the lock
    EXPECT_EQ(counted(), 0);
}

// Completion has two stages. The moment the bar is full, the zone counts, the arrow goes and the
// cameras swap, while the vehicle is frozen but stays visible. The second stage hides the vehicle
// and starts the next zone.
TEST_F(Parking, Level1ParksPresentsAndHandsOverSevenSecondsLater) {
    ZoneRig r = rig(ZoneKind::Level1);
    level1& z = zoneOf<level1>(r);
    // The lookup by tag finds active objects only, so the reference must be taken before
    // completion switches the arrow off.
    GameObject& arrowObject = *w.findWithTag("arrow");
    park(r);
    EXPECT_EQ(counted(), 1);
    EXPECT_FALSE(arrowObject.activeSelf());
    EXPECT_TRUE(z.dummycam->activeSelf());
    EXPECT_FALSE(z.maincam->activeSelf());
    EXPECT_TRUE(r.vehicle->isStatic());
    EXPECT_TRUE(r.vehicle->activeSelf());

    // The two waits enclose the delay: at 6.9 seconds nothing has changed, and at 7.1 seconds in
    // total the second stage is done.
    seconds(6.9f);
    EXPECT_FALSE(r.nextpoint->activeSelf());
    EXPECT_TRUE(z.dummycam->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(z.dummycam->activeSelf());
    EXPECT_TRUE(z.maincam->activeSelf());
    EXPECT_FALSE(r.vehicle->activeSelf());
    EXPECT_TRUE(r.nextpoint->activeSelf());
    // The second stage must not count the same parking again.
    EXPECT_EQ(counted(), 1);
}

TEST_F(Parking, Level1WithoutNextPointRestoresTheCamerasAndLeavesTheVehicleShown) {
    ZoneRig r = rig(ZoneKind::Level1);
    level1& z = zoneOf<level1>(r);
    // Clearing the link leaves the rig's object in the world, so the last check can still show
    // that nothing switched it on. The vehicle staying visible shows that hiding it depends on the
    // link.
    z.nextpoint.reset();
    park(r);
    seconds(7.1f);
    EXPECT_FALSE(z.dummycam->activeSelf());
    EXPECT_TRUE(z.maincam->activeSelf());
    EXPECT_TRUE(r.vehicle->activeSelf());
    EXPECT_FALSE(r.nextpoint->activeSelf());
}

TEST_F(Parking, Level1WithoutArrowStopsAfterTheCommonSteps) {
    ZoneRig r = rig(ZoneKind::Level1);
    level1& z = zoneOf<level1>(r);
    // This must happen before the first step, since the set-up looks for the arrow just once, by
    // tag.
    w.findWithTag("arrow")->setActive(false);  // not active at set-up: not found
    park(r);
    EXPECT_FALSE(z.arrow.present());
    // Bar, marker and area are dealt with before the arrow is needed, so they do change. Cameras,
    // count and hand-over come after it and do not.
    EXPECT_FALSE(r.waitbar->activeSelf());
    EXPECT_FALSE(r.marker->activeSelf());
    EXPECT_FALSE(r.area->enabled());
    EXPECT_FALSE(z.dummycam->activeSelf());
    EXPECT_TRUE(z.maincam->activeSelf());
    EXPECT_EQ(counted(), 0);
    // Eight seconds outlast the seven-second delay, so a hand-over that had been scheduled would
    // have shown by now.
    seconds(8.0f);
    EXPECT_FALSE(r.nextpoint->activeSelf());
}

TEST_F(Parking, ZoneSwitchedOnLaterStartsThen) {
    ZoneRig first = rig(ZoneKind::CarDetection2);
    ZoneRig second = rig(ZoneKind::Level1, false);
    // The link to the second zone replaces the next point that the rig came with, which makes a
    // chain of two zones.
    zoneOf<CarDetection2>(first).nextpoint = second.zone;
    GameObject& secondTruck = *second.zone->getComponent<truckselected>()->trucks[0];
    steps(5);
    EXPECT_FALSE(secondTruck.activeSelf());  // no set-up while inactive

    // CarDetection2 fills in 67 stays and hands over without a delay, so a single further step is
    // enough for the second zone's set-up.
    park(first, 67);
    steps(1);
    EXPECT_TRUE(secondTruck.activeSelf());
    park(second);
    EXPECT_EQ(counted(), 2);
}

// ---- level2 ----

TEST_F(Parking, Level2ShowsTheDummyAndSwitchesTheRestAfterSevenSeconds) {
    ZoneRig r = rig(ZoneKind::Level2);
    level2& z = zoneOf<level2>(r);
    GameObject& a = object("a");
    GameObject& b = object("b");
    // These objects belong to the delayed stage: they are still on right after completion and go
    // off together with the camera swap.
    z.extra_disable = {&a, &b};
    park(r);
    // Unlike level1, this zone hides the vehicle at completion and shows the dummy in its place;
    // the hand-over later leaves both as they are.
    EXPECT_FALSE(r.vehicle->activeSelf());
    EXPECT_TRUE(z.dummyvehicle->activeSelf());
    EXPECT_TRUE(z.dummycam->activeSelf());
    EXPECT_FALSE(z.maincam->activeSelf());
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(counted(), 1);

    seconds(7.1f);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(z.maincam->activeSelf());
    EXPECT_FALSE(z.dummycam->activeSelf());
    EXPECT_TRUE(r.nextpoint->activeSelf());
    EXPECT_FALSE(r.vehicle->activeSelf());
    EXPECT_TRUE(z.dummyvehicle->activeSelf());
}

// The list is worked through in order and ends at the destroyed entry. With a, gone, b, the first
// goes off and b stays on. The main camera and next point also stay off, which shows that the list
// is handled before them.
TEST_F(Parking, Level2ExtraDisableStopsAtAMissingEntry) {
    ZoneRig r = rig(ZoneKind::Level2);
    level2& z = zoneOf<level2>(r);
    GameObject& a = object("a");
    GameObject& gone = object("gone");
    GameObject& b = object("b");
    z.extra_disable = {&a, &gone, &b};
    // The list keeps its entry for the destroyed object, so by the hand-over that entry refers to
    // nothing.
    w.destroy(gone);
    park(r);
    seconds(7.1f);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(z.maincam->activeSelf());
    EXPECT_FALSE(r.nextpoint->activeSelf());
}

TEST_F(Parking, Level2WaitLocksABodyFoundAmongTheChildrenOneSecondAfterEntering) {
    ZoneRig r = rig(ZoneKind::Level2, false);
    level2& z = zoneOf<level2>(r);
    GameObject& car = *z.mainvehicle;
    w.destroy(*car.getComponent<Rigidbody>());
    Rigidbody& inner = object("axle", &car).addComponent<Rigidbody>();
    steps(1);  // the car's own body goes
    r.zone->setActive(true);
    steps(1);
    EXPECT_FALSE(z.car.present());  // the set-up looks at the car's own body only

    // One step inside is enough to start the wait. The collider leaves again at once, and the lock
    // still comes, so it does not depend on staying in the zone.
    triggers->put(*r.area, *r.vehicleCollider);
    steps(1);
    triggers->takeOut(*r.area, *r.vehicleCollider);
    // The checks before and after enclose the one-second wait.
    seconds(0.9f);
    EXPECT_FALSE(inner.isKinematic());
    seconds(0.2f);
    EXPECT_TRUE(inner.isKinematic());
}

TEST_F(Parking, Level2WithTruckselectedShowsTheSelectedTruckAndWithoutStillWorks) {
    w.prefs().setInt("Gun", 2);
    ZoneRig r = rig(ZoneKind::Level2);
    truckselected& choice = r.zone->addComponent<truckselected>();
    // The variants are created switched off, so the one found active must have been shown by the
    // set-up.
    for (int i = 0; i < 3; ++i) choice.trucks.push_back(&object("variant " + std::to_string(i), nullptr, false));
    steps(1);
    level2& z = zoneOf<level2>(r);
    EXPECT_EQ(z.truck.get(), choice.trucks[2].get());
    EXPECT_TRUE(choice.trucks[2]->activeSelf());
    EXPECT_FALSE(choice.trucks[0]->activeSelf());

    // This second rig has no truckselected. It is the one vehicle parked in this test, hence the
    // count of 1.
    ZoneRig plain = rig(ZoneKind::Level2);
    park(plain);
    EXPECT_FALSE(zoneOf<level2>(plain).truck.present());
    EXPECT_EQ(counted(), 1);
}

// ---- levelplane ----

TEST_F(Parking, LevelplaneLocksTheAircraftAndSwapsEveryCamera) {
    ZoneRig r = rig(ZoneKind::LevelPlane);
    levelplane& z = zoneOf<levelplane>(r);
    FlightController& flight = *r.vehicle->getComponent<FlightController>();
    triggers->put(*r.area, *r.vehicleCollider);
    // The aircraft is locked soon after entering, long before the bar is full.
    steps(2);
    EXPECT_TRUE(r.vehicleBody->isKinematic());
    EXPECT_FALSE(flight.enabled());

    // Together with the two steps above this makes 202, one more than the 201 that fill the bar.
    steps(200);
    EXPECT_EQ(counted(), 1);
    EXPECT_FALSE(r.vehicle->activeSelf());
    EXPECT_TRUE(r.vehicle->isStatic());
    EXPECT_TRUE(z.dummyvehicle->activeSelf());
    EXPECT_TRUE(z.dummycam->activeSelf());
    // Here maincam is a list, and each camera in it has to go off and come back.
    for (const Ref<GameObject>& cam : z.maincam) EXPECT_FALSE(cam->activeSelf());

    seconds(7.1f);
    EXPECT_FALSE(z.dummycam->activeSelf());
    for (const Ref<GameObject>& cam : z.maincam) EXPECT_TRUE(cam->activeSelf());
    EXPECT_TRUE(r.nextpoint->activeSelf());
    EXPECT_FALSE(r.vehicle->activeSelf());
}

// The body is locked before the missing controller matters, so it ends up kinematic although the
// bar never moves.
TEST_F(Parking, LevelplaneWithoutFlightControllerLocksTheBodyButNeverFills) {
    ZoneRig r = rig(ZoneKind::LevelPlane);
    w.destroy(*r.vehicle->getComponent<FlightController>());
    steps(1);
    holdInside(r, 300);
    EXPECT_TRUE(r.vehicleBody->isKinematic());
    EXPECT_EQ(r.bar->fillAmount(), 0.0f);
    EXPECT_EQ(counted(), 0);
}

TEST_F(Parking, LevelplaneWithoutNextPointOnlyRestoresTheCameras) {
    ZoneRig r = rig(ZoneKind::LevelPlane);
    levelplane& z = zoneOf<levelplane>(r);
    z.nextpoint.reset();
    park(r);
    seconds(7.1f);
    for (const Ref<GameObject>& cam : z.maincam) EXPECT_TRUE(cam->activeSelf());
    EXPECT_FALSE(r.nextpoint->activeSelf());
}

// ---- CarDetection2 against the delayed zones ----

TEST_F(Parking, CarDetection2SwitchesItsNextPointOnInTheSameStep) {
    ZoneRig r = rig(ZoneKind::CarDetection2);
    CarDetection2& z = zoneOf<CarDetection2>(r);
    // The pose is moved away from the defaults so that the reset at completion can be seen.
    r.vehicle->transform().setLocalPosition({4, 1, -2});
    r.vehicle->transform().setLocalEulerAngles({0, 35, 0});
    r.vehicle->transform().setLocalScale({2, 2, 2});
    // 66 stays leave the bar one short of full. The collider remains inside, so the single step
    // below is the 67th and completes the zone.
    holdInside(r, 66);
    EXPECT_FALSE(r.nextpoint->activeSelf());
    steps(1);
    EXPECT_TRUE(r.nextpoint->activeSelf());
    EXPECT_FALSE(r.vehicle->activeSelf());
    EXPECT_TRUE(z.dummyvehicle->activeSelf());
    EXPECT_EQ(r.vehicle->transform().localPosition(), Vec3::zero());
    EXPECT_EQ(r.vehicle->transform().localRotation(), Quat::identity());
    EXPECT_EQ(r.vehicle->transform().localScale(), Vec3::one());
    EXPECT_EQ(counted(), 1);
    // An empty queue shows that the hand-over ran directly and left nothing waiting, in contrast
    // to the seven-second zones.
    EXPECT_EQ(w.delayedCalls().size(), 0u);
}

TEST_F(Parking, DelayedZonesWaitSevenSecondsForTheirNextPoint) {
    for (ZoneKind kind : {ZoneKind::Level1, ZoneKind::Level2, ZoneKind::LevelPlane}) {
        ZoneRig r = rig(kind);
        park(r);
        EXPECT_FALSE(r.area->enabled()) << toString(kind);
        EXPECT_FALSE(r.nextpoint->activeSelf()) << toString(kind);
        // This is the tightest bracket in the file: still waiting at 6.98 seconds, handed over by
        // 7.02.
        seconds(6.98f);
        EXPECT_FALSE(r.nextpoint->activeSelf()) << toString(kind);
        seconds(0.04f);
        EXPECT_TRUE(r.nextpoint->activeSelf()) << toString(kind);
    }
}

TEST_F(Parking, PausedGameHoldsTheHandOver) {
    ZoneRig r = rig(ZoneKind::Level1);
    park(r);
    w.time().setTimeScale(0.0f);
    // 1000 frames of 1/60 second are about 16.7 seconds of real time, more than twice the delay.
    // The hand-over must therefore follow scaled game time, which stands still here.
    for (int i = 0; i < 1000; ++i) w.frame(1.0f / 60);
    EXPECT_FALSE(r.nextpoint->activeSelf());
    w.time().setTimeScale(1.0f);
    seconds(7.1f);
    EXPECT_TRUE(r.nextpoint->activeSelf());
}

}  // namespace
}  // namespace mb::test
