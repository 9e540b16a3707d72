// Parking with the real physics world: a truck on its wheels is driven into a loading spot,
// held there until the wait bar is full, and the mission goes on to the next zone.
#include <gtest/gtest.h>

#include "engine/physics/BulletPhysics.h"
#include "level/LevelTypes.h"
#include "level/levelmanager.h"
#include "objectives/CarDetection.h"
#include "objectives/ObjectiveTypes.h"
#include "objectives/level1.h"
#include "objectives/truckDetection.h"
#include "objectives/truckselected.h"
#include "platform/Image.h"
#include "platform/PlatformTypes.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb::test {
namespace {

// Uses the Bullet backend instead of scripted contacts, so enters and stays come from where the
// truck really stands. A test builds its scene in one build scope, lets the truck settle, drives
// it with driveTo() and then reads progress from the manager's remaining targets.
class DrivenParking : public ::testing::Test {
protected:
    static constexpr int kTargets = 5;

    void SetUp() override {
        TypeRegistry& r = TypeRegistry::global();
        registerPlatformTypes(r);
        registerLevelTypes(r);
        registerObjectiveTypes(r);
        // Installed before the first collider or body is created, so the whole scene is built with
        // this backend in place.
        w.physics().setBackend(makeBulletPhysics(w));
        World::BuildScope scope(w);
        manager = &w.createObject("level manager").addComponent<levelmanager>();
        manager->remaintargets = kTargets;
        // The box is 1 high and centred at y = -0.5, which puts its top face at y = 0, the height
        // the truck positions are given for.
        GameObject& ground = at(w.createObject("ground"), {0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};
        driver = &w.createObject("robot");
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) w.frame(Time::kFixedStep);
    }
    static GameObject& at(GameObject& o, Vec3 p) {
        o.transform().setPosition(p);
        return o;
    }
    GameObject& inactive(const std::string& name) {
        GameObject& o = w.createObject(name);
        o.setActive(false);
        return o;
    }
    // Starts hidden, so a bar found active later was switched on by its zone.
    GameObject& waitbar() {
        GameObject& bar = inactive("wait bar");
        bar.addComponent<Image>();
        return bar;
    }
    // A four-wheeled truck of the vehicle package standing at `position`, facing +z, tagged "player".
    GameObject& truck(Vec3 position) {
        // The origin is 0.9 above the given position. With a box 1 high the underside is at 0.4,
        // and the wheel objects at local -0.3 sit 0.6 above the ground.
        GameObject& t = at(w.createObject("truck"), position + Vec3{0, 0.9f, 0});
        t.setTag("player");
        t.addComponent<BoxCollider>().size = {2.0f, 1.0f, 5.0f};
        Rigidbody& body = t.addComponent<Rigidbody>();
        body.mass = 1500.0f;
        // Lowered to the height of the wheel objects, which makes the truck less likely to tip.
        body.centerOfMass = {0, -0.3f, 0};
        t.addComponent<VehicleController>();
        GameObject& wheels = w.createObject("Wheel Colliders", &t);
        for (float z : {1.8f, -1.8f})
            for (float x : {-1.0f, 1.0f}) w.createObject("wheel", &wheels).transform().setLocalPosition({x, -0.3f, z});
        w.createObject("carp", &t);
        return t;
    }
    // Drives forward gently until the truck's z passes `z` (or a zone holds it), then lets go: the
    // controller brakes and holds.
    void driveTo(GameObject& t, float z) {
        VehicleController& c = *t.getComponent<VehicleController>();
        Rigidbody& body = *t.getComponent<Rigidbody>();
        c.driver = driver;
        c.setInput(0.3f, 0.0f, 0.0f);
        // Gives up after 1500 steps, 30 s of driving, without reporting it, so a caller has to
        // check where the truck ended up. A body turned kinematic ends the loop early, since a
        // held truck would never reach z.
        for (int i = 0; i < 1500 && t.transform().position().z < z && !body.isKinematic(); ++i) steps(1);
        c.setInput(0.0f, 1.0f, 0.0f);
        c.driver.reset();
    }
    int counted() const { return kTargets - manager->remaintargets; }

    World w;
    levelmanager* manager = nullptr;
    GameObject* driver = nullptr;
};

TEST_F(DrivenParking, TruckDrivenOntoItsSpotFillsTheBarCountsAndOpensTheNextZone) {
    GameObject* t;
    GameObject* spot;
    GameObject* bed;
    GameObject* bar;
    {
        World::BuildScope scope(w);
        t = &truck({0, 0, 0});
        spot = &at(w.createObject("loading spot"), {0, 1, 25});
        // The area is 9 long and centred at z = 25, so it spans z = 20.5 to 29.5. The truck's nose
        // is 2.5 ahead of its origin and enters when the origin is at about z = 18.
        BoxCollider& area = spot->addComponent<BoxCollider>();
        area.size = {6, 3, 9};
        area.isTrigger = true;
        bed = &inactive("load bed zone");
        truckDetection& z = spot->addComponent<truckDetection>();
        // The bar is kept in a local as well, because the checks after the build scope read its
        // fill.
        z.waitbar = bar = &waitbar();
        z.parkingmesh = &w.createObject("marker", spot);
        z.mainvehicle = t;
        z.dummycam = &inactive("cut-away camera");
        z.ramp1 = &inactive("ramp");
        z.nextpoint = bed;
        at(*bed, {30, 2, 25});  // away from the truck: it would fill this zone too
        BoxCollider& bedArea = bed->addComponent<BoxCollider>();
        bedArea.isTrigger = true;
        CarDetection& load = bed->addComponent<CarDetection>();
        load.waitbar = &waitbar();
        load.parkingmesh = &w.createObject("bed marker", bed);
        load.dummyvehicle = &inactive("dummy car");
        load.mainvehicle = &inactive("car");
        load.dummycam = &inactive("bed camera");
        load.truck = t;
    }
    steps(25);  // settle on the wheels
    ASSERT_TRUE(t->getComponent<VehicleController>()->enabled());

    // At z = 22 the nose is at 24.5, well inside the area but with the truck still about 3 short
    // of the centre. That gap is what the snap check below relies on.
    driveTo(*t, 22.0f);
    ASSERT_GT(t->transform().position().z, 20.0f) << "the truck did not reach its spot";
    EXPECT_TRUE(bar->activeSelf());

    Image& fill = *bar->getComponent<Image>();
    float last = fill.fillAmount();
    int held = 0;
    // The bar must grow on each step until the target is counted. The counting step itself is left
    // out of the comparison, and the cap of 400 steps (8 s) ends the loop if the count never
    // comes.
    while (counted() == 0 && held < 400) {
        steps(1);
        ++held;
        if (counted() == 0) {
            EXPECT_GT(fill.fillAmount(), last) << "the bar stopped filling at step " << held;
            last = fill.fillAmount();
        }
    }
    EXPECT_EQ(counted(), 1);
    // This is an upper bound because stays received while the truck was still rolling in have
    // already filled part of the bar.
    EXPECT_LE(held, 202);  // one stay per step while the truck stands inside
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_NEAR(distance(t->transform().position(), spot->transform().position()), 0.0f, 0.5f);  // snapped

    // One second is 50 steps, so this waits 7 s plus five spare steps for the follow-up to finish.
    steps(7 * 50 + 5);
    EXPECT_TRUE(bed->activeSelf());
    EXPECT_TRUE(t->getComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(t->getComponent<VehicleController>()->enabled());
    EXPECT_FALSE(t->transform().find("carp")->gameObject().activeSelf());
    EXPECT_FALSE(t->transform().find("Wheel Colliders")->gameObject().activeSelf());  // held for the car zone
    const Vec3 parked = t->transform().position();
    // One more second with the parked truck must not move it, which would show a body still being
    // simulated or driven.
    steps(50);
    EXPECT_NEAR(distance(t->transform().position(), parked), 0.0f, 1e-3f);
}

TEST_F(DrivenParking, SelectedVariantDrivenIntoALevel1ZoneIsHeldAndCounted) {
    // Stored before the scene is built, so the choice is in place when truckselected starts.
    w.prefs().setInt("Gun", 1);
    GameObject* zone;
    GameObject* next;
    std::vector<GameObject*> trucks;
    {
        World::BuildScope scope(w);
        for (int i = 0; i < 3; ++i) {
            // The trucks stand at x = -8, 0 and 8. Index 1 is thus in line with the zone at x = 0,
            // while the other two are clear of its area, which reaches 2.5 to either side.
            trucks.push_back(&truck({static_cast<float>(i) * 8.0f - 8.0f, 0, 0}));
            // All start switched off, so the active state checked after settling comes from the
            // selection.
            trucks.back()->setActive(false);
        }
        w.createObject("guide arrow").setTag("arrow");
        zone = &at(w.createObject("parking"), {0, 1, 20});
        BoxCollider& area = zone->addComponent<BoxCollider>();
        area.size = {5, 3, 8};
        area.isTrigger = true;
        truckselected& choice = zone->addComponent<truckselected>();
        for (GameObject* t : trucks) choice.trucks.push_back(t);
        next = &inactive("next zone");
        level1& z = zone->addComponent<level1>();
        z.waitbar = &waitbar();
        z.parkingmesh = &w.createObject("marker", zone);
        z.dummycam = &inactive("cut-away camera");
        z.maincam = &w.createObject("main camera");
        z.nextpoint = next;
    }
    steps(25);
    GameObject& t = *trucks[1];
    ASSERT_TRUE(t.activeSelf());
    ASSERT_FALSE(trucks[0]->activeSelf());

    // The area ends at z = 24, so a target of 30 lies beyond it. A working zone stops the drive by
    // making the body kinematic, not by the truck reaching z.
    driveTo(t, 30.0f);
    EXPECT_TRUE(t.getComponent<Rigidbody>()->isKinematic());  // held as soon as it is inside
    steps(205);
    EXPECT_EQ(counted(), 1);
    EXPECT_TRUE(t.getComponent<Rigidbody>()->isKinematic());
    EXPECT_LT(t.transform().position().z, 24.0f);  // held inside the zone
    steps(7 * 50 + 5);
    EXPECT_TRUE(next->activeSelf());
    // Here the parked truck is expected to be switched off once the next zone opens.
    EXPECT_FALSE(t.activeSelf());
}

}  // namespace
}  // namespace mb::test
