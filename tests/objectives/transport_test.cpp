// Transport chains: truckDetection parks a truck for loading, CarDetection loads cars onto it,
// a later truckDetection hands the loaded truck back to the driver.
#include "ObjectiveFixture.h"

namespace mb::test {
namespace {

// Counts the activation steps of the object it sits on.
class ActivationCounter : public Component {
public:
    // Read as a difference between two moments, since building the object may already have raised
    // it.
    int enables = 0;
    int disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

// What the truck's parts say at one moment.
struct TruckState {
    // Whether the VehicleController component is switched on.
    bool driveEnabled;
    bool kinematic;
    // The own switch of the "Wheel Colliders" child, whatever the state of its parents.
    bool wheelsActive;
    // Lets one EXPECT_EQ compare the three parts together, so a test cannot forget one.
    bool operator==(const TruckState&) const = default;
};
// Makes a failed comparison print the three values by name; it stands in the namespace of the
// type, where the test library looks for it.
std::ostream& operator<<(std::ostream& os, const TruckState& s) {
    return os << "{drive " << s.driveEnabled << ", kinematic " << s.kinematic << ", wheels " << s.wheelsActive << "}";
}
// The values stand in the order drive, kinematic, wheels. A truck the driver can use has its drive
// on, a body moved by physics and its wheels on.
constexpr TruckState kDrivable{true, false, true};
constexpr TruckState kParkedForLoading{false, true, true};
// Differs from the state above in the wheels alone: the truck spot's hand-over leaves them on, and
// the car zone's set-up then switches them off.
constexpr TruckState kHeldForCarZone{false, true, false};

// Tests create the spots first and then put a truck or car zone on each, linked through nextpoint.
// They run a step for the set-up, call park() and wait seven seconds for the hand-over, reading
// the truck through stateOf() in between.
class Transport : public ObjectiveTest {
protected:
    // Needs a truck with its controller, body and wheels. The test that removes one of them reads
    // the body directly instead.
    static TruckState stateOf(GameObject& truck) {
        return {truck.getComponent<VehicleController>()->enabled(), truck.getComponent<Rigidbody>()->isKinematic(),
                truck.transform().find("Wheel Colliders")->gameObject().activeSelf()};
    }

    struct Spot {
        GameObject* zone;
        BoxCollider* area;
        GameObject* dummycam;
    };
    // The spot's camera starts switched off, so a later active state was caused by the zone. The
    // zone itself may start off, for a spot that an earlier one is to switch on.
    Spot spot(const std::string& name, bool active) {
        GameObject& z = object(name, nullptr, active);
        return {&z, &trigger(z), &object(name + " cam", nullptr, false)};
    }
    GameObject& waitbar() {
        GameObject& bar = object("bar", nullptr, false);
        bar.addComponent<Image>();
        return bar;
    }

    // A null next makes this the last spot of a chain. The ramp starts active, so finding it
    // hidden shows that the set-up ran.
    truckDetection& truckSpot(const Spot& s, GameObject& truck, GameObject* next) {
        truckDetection& z = s.zone->addComponent<truckDetection>();
        z.waitbar = &waitbar();
        z.parkingmesh = &object("mesh", s.zone);
        z.mainvehicle = &truck;
        z.dummycam = s.dummycam;
        z.ramp1 = &object("ramp");
        z.nextpoint = next;
        return z;
    }
    // The dummy is a child of the zone, so it goes wherever the zone goes once that is attached to
    // the truck. A null truck means there is nothing to attach to.
    CarDetection& carSpot(const Spot& s, GameObject& car, GameObject* truck, GameObject* next) {
        CarDetection& z = s.zone->addComponent<CarDetection>();
        z.waitbar = &waitbar();
        z.parkingmesh = &object("mesh", s.zone);
        z.dummyvehicle = &object("dummy " + car.name(), s.zone, false);
        z.mainvehicle = &car;
        z.dummycam = s.dummycam;
        z.truck = truck;
        z.nextpoint = next;
        return z;
    }

    // Drives `vehicle` into the zone until the bar is full, then out again.
    void park(const Spot& s, GameObject& vehicle) {
        Collider& c = *vehicle.getComponent<Collider>();
        triggers->put(*s.area, c);
        // One step on top of the 201 that fill the bar.
        steps(1 + 201);
        triggers->takeOut(*s.area, c);
        steps(1);
    }
};

// The truck starts with each of its three parts in the opposite of the drivable state, so the
// final comparison can hold only if the set-up changed them all.
TEST_F(Transport, TruckSpotSetUpHandsTheTruckToTheDriver) {
    GameObject* truck;
    truckDetection* zone;
    ActivationCounter* counter;
    {
        World::BuildScope scope(w);
        truck = &this->truck("truck");
        zone = &truckSpot(spot("spot", true), *truck, nullptr);
        counter = &truck->addComponent<ActivationCounter>();
        truck->getComponent<VehicleController>()->setEnabled(false);
        truck->getComponent<Rigidbody>()->setKinematic(true);
        truck->transform().find("Wheel Colliders")->gameObject().setActive(false);
    }
    // Taken after building, so that activations during construction do not count.
    const int enables = counter->enables;
    steps(1);
    // Exactly one switch off and on again: the set-up restarts the truck once.
    EXPECT_EQ(counter->disables, 1);
    EXPECT_EQ(counter->enables, enables + 1);
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_FALSE(zone->ramp1->activeSelf());
    EXPECT_EQ(stateOf(*truck), kDrivable);
}

// Runs the same course twice, once without the controller and once without the wheels. The spot
// still counts and its camera still goes off, but the body stays kinematic and the next zone is
// not started.
TEST_F(Transport, TruckSpotWithoutDriveOrWheelsLeavesTheTruckHeldAndEndsTheChain) {
    for (const char* missing : {"drive", "wheels"}) {
        GameObject* truck;
        GameObject* next;
        Spot s;
        {
            World::BuildScope scope(w);
            truck = &this->truck("truck");
            // The controller goes with the next step, the wheels object at once. The step after
            // the scope therefore serves the first case.
            if (std::string(missing) == "drive") w.destroy(*truck->getComponent<VehicleController>());
            else w.destroyImmediate(truck->transform().find("Wheel Colliders")->gameObject());
            truck->getComponent<Rigidbody>()->setKinematic(true);
            next = &object("next", nullptr, false);
            // Created switched off, so that its set-up cannot run before the part is really gone.
            s = spot("spot", false);
            truckSpot(s, *truck, next);
        }
        steps(1);  // what was destroyed goes
        s.zone->setActive(true);
        steps(1);
        EXPECT_TRUE(truck->getComponent<Rigidbody>()->isKinematic()) << missing;
        park(s, *truck);
        EXPECT_EQ(counted(), 1) << missing;
        seconds(7.1f);
        EXPECT_FALSE(next->activeSelf()) << missing;
        EXPECT_FALSE(s.dummycam->activeSelf()) << missing;
        // Both rounds share one manager. Without putting the targets back, the second round would
        // count 2 instead of 1.
        manager->remaintargets = kStartTargets;
    }
}

TEST_F(Transport, TruckSnapCopiesTheZonesLocalValues) {
    Spot s;
    GameObject* truck;
    {
        World::BuildScope scope(w);
        GameObject& dock = object("dock");
        // The zone and the truck get parents with different positions, and the dock is also
        // turned, so copying local values and copying world values give different results.
        dock.transform().setPosition({100, 0, 50});
        dock.transform().setEulerAngles({0, 90, 0});
        GameObject& street = object("street");
        street.transform().setPosition({-20, 3, 0});
        s = spot("spot", true);
        s.zone->transform().setParent(&dock.transform(), false);
        s.zone->transform().setLocalPosition({2, 0, 7});
        s.zone->transform().setLocalEulerAngles({0, 30, 0});
        s.zone->transform().setLocalScale({1.5f, 1, 1});
        truck = &this->truck("truck");
        truck->transform().setParent(&street.transform(), false);
        truck->transform().setLocalPosition({9, 9, 9});
        truckSpot(s, *truck, nullptr);
    }
    steps(1);
    Collider& c = *truck->getComponent<Collider>();
    triggers->put(*s.area, c);
    // The truck is left inside on purpose, as the pose is read right after completion.
    steps(1 + 201);
    Transform& t = truck->transform();
    EXPECT_EQ(t.localPosition(), (Vec3{2, 0, 7}));
    EXPECT_NEAR(angleBetween(t.localRotation(), s.zone->transform().localRotation()), 0.0f, 0.1f);
    EXPECT_EQ(t.localScale(), (Vec3{1.5f, 1, 1}));
    EXPECT_EQ(&t.parent()->gameObject(), w.find("street"));
    // The street lies at x = -20 without rotation, so a local x of 2 gives -18 in the world. A
    // copy of the zone's world pose would have put the truck near the dock, around x = 100.
    EXPECT_NEAR(t.position().x, -18.0f, 1e-4f);  // the street's space, not the dock's
    EXPECT_TRUE(s.dummycam->activeSelf());
    EXPECT_EQ(counted(), 1);
}

TEST_F(Transport, TruckParkedForLoadingHidesExactlyTheDirectChildrenNamedCarp) {
    GameObject* truck;
    GameObject* next;
    Spot s;
    truckDetection* zone;
    {
        World::BuildScope scope(w);
        truck = &this->truck("truck");
        // Near misses that differ from "carp" by case, a trailing space or a digit; an exact
        // comparison has to leave them on.
        for (const char* name : {"Carp", "carp ", "carp1", "CARP"}) object(name, truck);
        object("carp", &object("bed", truck));  // a grandchild
        next = &object("next", nullptr, false);
        s = spot("spot", true);
        zone = &truckSpot(s, *truck, next);
    }
    steps(1);
    park(s, *truck);
    // Completion moves the truck but does not yet hold it. Drive and body change with the
    // hand-over seven seconds later.
    EXPECT_EQ(stateOf(*truck), kDrivable);  // snapped: unchanged
    seconds(7.1f);
    EXPECT_EQ(stateOf(*truck), kParkedForLoading);
    EXPECT_TRUE(zone->ramp1->activeSelf());
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(s.dummycam->activeSelf());
    int hidden = 0;
    for (Transform* child : truck->transform().children()) {
        const bool carp = child->gameObject().name() == "carp";
        EXPECT_EQ(child->gameObject().activeSelf(), !carp) << '"' << child->gameObject().name() << '"';
        hidden += carp;
    }
    // The two hidden children come with the truck that the fixture builds, as none of the direct
    // children added here has the exact name.
    EXPECT_EQ(hidden, 2);
    EXPECT_TRUE(truck->transform().find("bed/carp")->gameObject().activeSelf());
    EXPECT_TRUE(w.log().contains("Child found. Mame: carp"));
}

// Without a next point the hand-over goes no further than the camera: the ramp stays hidden, the
// truck drivable and its children visible.
TEST_F(Transport, LastTruckSpotOnlySwitchesItsCameraOff) {
    GameObject* truck;
    Spot s;
    truckDetection* zone;
    {
        World::BuildScope scope(w);
        truck = &this->truck("truck");
        s = spot("spot", true);
        zone = &truckSpot(s, *truck, nullptr);
    }
    steps(1);
    park(s, *truck);
    EXPECT_TRUE(s.dummycam->activeSelf());
    seconds(7.1f);
    EXPECT_FALSE(s.dummycam->activeSelf());
    EXPECT_EQ(stateOf(*truck), kDrivable);
    EXPECT_FALSE(zone->ramp1->activeSelf());
    for (Transform* child : truck->transform().children()) EXPECT_TRUE(child->gameObject().activeSelf());
}

TEST_F(Transport, CarSpotWithoutTruckShowsItsCarCompletesAndStaysWhereItIs) {
    GameObject* car;
    Spot s;
    CarDetection* zone;
    {
        World::BuildScope scope(w);
        car = &vehicle("car", "player");
        // Starts switched off, so that finding it active after one step is the set-up's doing.
        car->setActive(false);
        s = spot("spot", true);
        zone = &carSpot(s, *car, nullptr, nullptr);
    }
    steps(1);
    EXPECT_TRUE(car->activeSelf());
    // Moved away from the origin so that the return to zero at completion is visible.
    car->transform().setLocalPosition({5, 0, 5});
    park(s, *car);
    EXPECT_EQ(counted(), 1);
    EXPECT_FALSE(car->activeSelf());
    EXPECT_TRUE(zone->dummyvehicle->activeSelf());
    EXPECT_TRUE(s.dummycam->activeSelf());
    EXPECT_EQ(car->transform().localPosition(), Vec3::zero());
    seconds(7.1f);
    EXPECT_FALSE(s.dummycam->activeSelf());
    // With no truck to attach to, the zone keeps its place at the root of the scene.
    EXPECT_EQ(s.zone->transform().parent(), nullptr);
}

TEST_F(Transport, CarSpotAttachesToTheTruckKeepingItsWorldPoseAndTravelsWithIt) {
    GameObject* truck;
    GameObject* car;
    GameObject* hidden;
    Spot s;
    CarDetection* zone;
    {
        World::BuildScope scope(w);
        truck = &this->truck("truck");
        truck->transform().setPosition({10, 0, 0});
        // Truck and zone are turned by different angles, so keeping the zone's world pose while
        // changing its parent needs a new local position and rotation.
        truck->transform().setEulerAngles({0, 90, 0});
        car = &vehicle("car", "player");
        s = spot("spot", true);
        s.zone->transform().setPosition({12, 1.5f, 1});
        s.zone->transform().setEulerAngles({0, 45, 0});
        zone = &carSpot(s, *car, truck, nullptr);
        hidden = &object("loading sign");
        zone->extra_disable = {hidden};
    }
    steps(1);
    EXPECT_EQ(stateOf(*truck), kHeldForCarZone);
    park(s, *car);
    // Displaced after completion, so the zero checked below must come from the hand-over.
    zone->dummyvehicle->transform().setLocalPosition({0, 3, 0});
    const Vec3 worldBefore = s.zone->transform().position();
    const Quat rotationBefore = s.zone->transform().rotation();
    seconds(7.1f);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(s.zone->transform().parent(), &truck->transform());
    EXPECT_NEAR(distance(s.zone->transform().position(), worldBefore), 0.0f, 1e-4f);
    EXPECT_NEAR(angleBetween(s.zone->transform().rotation(), rotationBefore), 0.0f, 0.1f);
    EXPECT_EQ(zone->dummyvehicle->transform().localPosition(), Vec3::zero());

    truck->transform().setPosition({30, 0, -4});
    // A plain shift of (20, 0, -4), as the truck's rotation does not change. The zone therefore
    // goes from (12, 1.5, 1) to (32, 1.5, -3), and the dummy, which sits at the zone's origin,
    // lands on the same point.
    const Vec3 moved = Vec3{30, 0, -4} - Vec3{10, 0, 0};
    EXPECT_NEAR(distance(s.zone->transform().position(), worldBefore + moved), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(zone->dummyvehicle->transform().position(), worldBefore + moved), 0.0f, 1e-4f);
    EXPECT_NEAR(distance(s.area->transform().position(), worldBefore + moved), 0.0f, 1e-4f);
    EXPECT_FALSE(s.area->enabled());
}

// truck -> car -> car -> truck on one truck, through the nextpoint links.
TEST_F(Transport, ChainCarriesTheTruckThroughItsStates) {
    GameObject* truck;
    GameObject* carA;
    GameObject* carB;
    Spot load, bedA, bedB, unload;
    {
        World::BuildScope scope(w);
        truck = &this->truck("truck");
        carA = &vehicle("car A", "player");
        carB = &vehicle("car B", "player");
        // Only the first spot starts switched on; the others wait for the hand-over of the one
        // before.
        load = spot("load", true);
        bedA = spot("bed A", false);
        bedB = spot("bed B", false);
        unload = spot("unload", false);
        // The spots already exist at this point, so each zone can be linked to one that comes
        // later in the chain.
        truckSpot(load, *truck, bedA.zone);
        carSpot(bedA, *carA, truck, bedB.zone);
        carSpot(bedB, *carB, truck, unload.zone);
        truckSpot(unload, *truck, nullptr);
    }
    steps(1);
    EXPECT_EQ(stateOf(*truck), kDrivable) << "loading spot set up";

    park(load, *truck);
    EXPECT_EQ(stateOf(*truck), kDrivable) << "snapped";
    seconds(7.1f);
    EXPECT_TRUE(bedA.zone->activeSelf());
    // The hand-over leaves the truck parked with its wheels on, but the car zone's set-up runs
    // within the same wait and switches them off, so the state in between is not seen here.
    EXPECT_EQ(stateOf(*truck), kHeldForCarZone) << "first car zone set up";  // it started meanwhile

    park(bedA, *carA);
    seconds(7.1f);
    EXPECT_EQ(bedA.zone->transform().parent(), &truck->transform());
    EXPECT_TRUE(bedB.zone->activeSelf());
    EXPECT_EQ(stateOf(*truck), kHeldForCarZone) << "second car zone set up";

    park(bedB, *carB);
    seconds(7.1f);
    EXPECT_EQ(bedB.zone->transform().parent(), &truck->transform());
    EXPECT_TRUE(unload.zone->activeSelf());
    // The set-up of the unload spot, not the hand-over of the last car, gives the truck back to
    // the driver.
    EXPECT_EQ(stateOf(*truck), kDrivable) << "drivable again";

    park(unload, *truck);
    seconds(7.1f);
    EXPECT_EQ(stateOf(*truck), kDrivable) << "last spot";
    EXPECT_FALSE(unload.dummycam->activeSelf());
    EXPECT_EQ(counted(), 4);
}

TEST_F(Transport, TruckParkedForLoadingBeforeItsCarZoneStarts) {
    // The state between the truck spot's hand-over and the car zone's set-up, within one frame.
    GameObject* truck;
    Spot load, bed;
    {
        World::BuildScope scope(w);
        truck = &this->truck("truck");
        load = spot("load", true);
        bed = spot("bed", false);
        truckSpot(load, *truck, bed.zone);
        carSpot(bed, vehicle("car", "player"), truck, nullptr);
    }
    steps(1);
    park(load, *truck);
    // Called directly, because waiting with seconds() would also run the car zone's set-up and
    // hide the state to be checked. The next zone is now on but not yet set up, and the single
    // step below does that.
    load.zone->getComponent<truckDetection>()->nextdest();
    EXPECT_EQ(stateOf(*truck), kParkedForLoading);
    steps(1);
    EXPECT_EQ(stateOf(*truck), kHeldForCarZone);
}

}  // namespace
}  // namespace mb::test
