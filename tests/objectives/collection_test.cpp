// The collection zone CarDetection1: the whole vehicle is taken in and a dummy model named like
// it is shown.
#include "ObjectiveFixture.h"

namespace mb::test {
namespace {

// Runs against the rig for CarDetection1, where the tagged collider sits on "body", a child of the
// root "Pickup". The single dummy is also named "Pickup", so the unchanged rig has a match.
class Collection : public ObjectiveTest {
protected:
    CarDetection1& zoneOf(const ZoneRig& r) { return *r.zone->getComponent<CarDetection1>(); }
    // 67 stays make 1.34 s of fixed steps, by which time the tests expect the collection to be
    // done. The pair is not taken out afterwards, so the scripted backend keeps sending its stays.
    void collect(const ZoneRig& r) { holdInside(r, 67); }
};

TEST_F(Collection, TakesInTheWholeVehicleByItsRootObject) {
    ZoneRig r = rig(ZoneKind::CarDetection1);
    // Zone and car start with different poses so that the zero local pose below has to be set.
    // Reparenting with the world pose kept would leave the car at local (2, 0.5, -1): its offset
    // (-2, 0.5, 1) turned by 180 degrees.
    r.zone->transform().setPosition({40, 0, 40});
    r.zone->transform().setEulerAngles({0, 180, 0});
    GameObject& car = *r.vehicle;
    car.transform().setPosition({38, 0.5f, 41});
    car.transform().setLocalScale({1.2f, 1.2f, 1.2f});
    ASSERT_NE(&r.vehicleCollider->gameObject(), &car);  // the collider sits on a child

    collect(r);
    EXPECT_FALSE(r.waitbar->activeSelf());
    EXPECT_FALSE(r.marker->activeSelf());
    EXPECT_FALSE(r.area->enabled());
    EXPECT_FALSE(car.activeSelf());
    EXPECT_EQ(car.transform().parent(), &r.zone->transform());
    EXPECT_EQ(car.transform().localPosition(), Vec3::zero());
    EXPECT_EQ(car.transform().localRotation(), Quat::identity());
    EXPECT_EQ(car.transform().localScale(), Vec3::one());
    EXPECT_TRUE(r.vehicleCollider->gameObject().activeSelf());  // hidden with its root, not on its own
    EXPECT_TRUE(zoneOf(r).dummyvehicles[0]->activeSelf());
    EXPECT_EQ(counted(), 1);
}

TEST_F(Collection, ShowsExactlyTheDummyModelsNamedLikeTheVehicle) {
    ZoneRig r = rig(ZoneKind::CarDetection1);
    CarDetection1& z = zoneOf(r);
    struct Case {
        const char* name;
        bool shown;
        bool activeBefore;
    };
    // The match is on the exact name: case, a trailing space and a longer name all count as
    // different. Both "Pickup" entries end up shown, so the search must not stop at the first
    // match, and entries that were active without matching are switched off.
    const Case cases[] = {
        {"Pickup", true, false},  {"pickup", false, true}, {"Pickup ", false, true},
        {"Pickup1", false, false}, {"Pickup", true, true},  {"Truck", false, true},
    };
    z.dummyvehicles.clear();
    for (const Case& c : cases) z.dummyvehicles.push_back(&object(c.name, nullptr, c.activeBefore));
    collect(r);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(z.dummyvehicles[i]->activeSelf(), cases[i].shown) << i << " \"" << cases[i].name << '"';
    EXPECT_EQ(counted(), 1);
}

TEST_F(Collection, VehicleMatchingNoDummyOrAnEmptyListIsStillCollected) {
    for (bool emptyList : {false, true}) {
        ZoneRig r = rig(ZoneKind::CarDetection1);
        CarDetection1& z = zoneOf(r);
        r.vehicle->setName("PICKUP");
        // Fetched before the list may be cleared, because the check below still needs the dummy.
        GameObject* dummy = z.dummyvehicles[0].get();
        dummy->setActive(true);
        if (emptyList) z.dummyvehicles.clear();
        collect(r);
        EXPECT_FALSE(r.vehicle->activeSelf()) << emptyList;
        EXPECT_EQ(r.vehicle->transform().parent(), &r.zone->transform()) << emptyList;
        EXPECT_EQ(dummy->activeSelf(), emptyList) << emptyList;  // an empty list touches nothing
    }
    // Both passes share one world and one manager, so each adds one to the count.
    EXPECT_EQ(counted(), 2);
}

TEST_F(Collection, ZoneWithoutChildrenNeverCollects) {
    ZoneRig r = rig(ZoneKind::CarDetection1);
    // The marker is the zone's sole child. It goes before the first frame, so the zone starts
    // without children.
    w.destroyImmediate(*r.marker);
    holdInside(r, 100);
    EXPECT_TRUE(r.area->enabled());
    EXPECT_TRUE(r.vehicle->activeSelf());
    EXPECT_EQ(r.vehicle->transform().parent(), nullptr);
    EXPECT_EQ(counted(), 0);
}

TEST_F(Collection, SecondVehicleAfterCompletionIsIgnored) {
    ZoneRig r = rig(ZoneKind::CarDetection1);
    collect(r);
    GameObject& second = vehicle("Pickup", "player");
    triggers->put(*r.area, *second.getComponent<Collider>());
    steps(100);
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(second.transform().parent(), nullptr);
    EXPECT_EQ(counted(), 1);
}

TEST_F(Collection, VehicleSharingTheZonesHierarchyIsCollectedWithoutTheZone) {
    // The mission set-up holds both the zone and the vehicle: the vehicle is its own branch.
    ZoneRig r = rig(ZoneKind::CarDetection1);
    GameObject& mission = object("mission");
    r.zone->transform().setParent(&mission.transform());
    r.vehicle->transform().setParent(&mission.transform());
    collect(r);
    // The topmost object is now "mission", which contains the zone too. Collecting that instead of
    // the vehicle's own branch would switch the zone off with it.
    EXPECT_TRUE(mission.activeSelf());
    EXPECT_TRUE(r.zone->activeInHierarchy());
    EXPECT_FALSE(r.vehicle->activeSelf());
    EXPECT_EQ(r.vehicle->transform().parent(), &r.zone->transform());
    EXPECT_EQ(counted(), 1);
}

}  // namespace
}  // namespace mb::test
