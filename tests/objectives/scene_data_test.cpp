// The mission zones from scene data: the fixture document passes the check rules, builds, and its
// zones and transport chain play through; broken documents are caught by the rules.
#include <filesystem>
#include <fstream>

#include "ObjectiveFixture.h"
#include "data/CheckRules.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"
#include "platform/PhysicsTypes.h"

namespace mb::test {
namespace {

const std::filesystem::path kFixture = std::filesystem::path(MB_ASSET_DIR) / "scenes" / "objectives_fixtures.json";

// Joins the diagnostics one per line, so an empty string means that the rules found nothing.
std::string all(const std::vector<Diagnostic>& d) {
    std::string s;
    for (const Diagnostic& x : d) s += x.toString() + "\n";
    return s;
}

// The fixture holds one set of rules and one asset store. Tests either run the rules on a document
// or build it into the world with build(), then find objects by name and drive the zones through
// hold().
class SceneData : public ObjectiveTest {
protected:
    void SetUp() override {
        ObjectiveTest::SetUp();
        // Scene documents name their components by type, so the physics types are registered
        // before any document is read.
        registerPhysicsTypes(TypeRegistry::global());
        addGameRules(rules);  // what morphbot check runs
    }

    // Must come before any lookup by name. A failed ASSERT_TRUE leaves this function but not the
    // calling test, so the lookups that follow will report missing objects as well.
    void build() {
        SceneLibrary library(MB_ASSET_DIR, assets);
        library.setRules(rules);
        std::vector<Diagnostic> problems;
        ASSERT_TRUE(library.buildFile(w, kFixture, problems)) << all(problems);
    }

    // The first object of that name (active or not) that passes `also`.
    GameObject& named(const std::string& name, const std::function<bool(GameObject&)>& also = {}) {
        GameObject* found = nullptr;
        // The walk goes on after a match, so the test on found is what keeps the first hit.
        w.forEachObject([&](GameObject& o) {
            if (!found && o.name() == name && (!also || also(o))) found = &o;
        });
        if (!found) ADD_FAILURE() << "no object named \"" << name << "\"";
        // A new empty object stands in for a missing one, so that the returned reference is valid;
        // the failure has already been recorded.
        return found ? *found : w.createObject("missing " + name);
    }
    // The named object must carry a Z, since the component is dereferenced without a check.
    template <class Z>
    Z& zone(const std::string& name) {
        return *named(name).getComponent<Z>();
    }
    // Holds `vehicle`'s collider in the zone until the bar is full, then takes it out.
    void hold(GameObject& zoneObject, Collider& vehicle, int stays) {
        BoxCollider& area = *zoneObject.getComponent<BoxCollider>();
        triggers->put(area, vehicle);
        steps(stays);
        triggers->takeOut(area, vehicle);
        // One more step lets the physics side notice that the vehicle has left before the test
        // goes on.
        steps(1);
    }

    CheckRules rules;
    // As a member it outlives the library, which is local to build(), while the built world is
    // still in use.
    Assets assets;
};

// Checks the document without building it into the world; a failure prints the diagnostics that
// were found.
TEST_F(SceneData, FixturePassesTheChecks) {
    SceneLibrary library(MB_ASSET_DIR, assets);
    library.setRules(rules);
    std::vector<Diagnostic> d = library.checkFile(kFixture);
    EXPECT_TRUE(d.empty()) << all(d);
}

TEST_F(SceneData, EveryParkingZoneOfTheFixtureCompletesOnce) {
    // Has to be set before the first step, where the set-up picks the variant. Index 2 means the
    // gold van and the second-numbered shown truck, while the red van stays off.
    w.prefs().setInt("Gun", 2);
    build();
    steps(1);
    EXPECT_TRUE(named("Van Gold").activeSelf());
    EXPECT_FALSE(named("Van Red").activeSelf());
    EXPECT_TRUE(named("Shown Truck 2").activeSelf());

    // The first three zones need 201 stays, the last two 67. The holds run one after another in
    // the same world, so each zone must react to its own vehicle alone.
    hold(named("Truck Park Zone"), *named("Van Gold").getComponent<Collider>(), 201);
    hold(named("Car Park Zone"), *named("Sedan").getComponent<Collider>(), 201);
    hold(named("Landing Zone"), *named("Aircraft").getComponent<Collider>(), 201);
    hold(named("Quick Zone"), *named("Hatchback").getComponent<Collider>(), 67);
    // The name alone is not enough to pick the vehicle, so the filter asks for the object that has
    // a Rigidbody.
    GameObject& pickup = named("Pickup", [](GameObject& o) { return o.getComponent<Rigidbody>() != nullptr; });
    // The collider belongs to the child "Bed", so the zone has to accept a vehicle that touches it
    // with a part below its root.
    hold(named("Scrapyard"), *pickup.transform().find("Bed")->gameObject().getComponent<Collider>(), 67);
    EXPECT_EQ(counted(), 5);
    EXPECT_FALSE(named("Guide Arrow").activeSelf());
    EXPECT_TRUE(zone<CarDetection2>("Quick Zone").nextpoint->activeSelf());  // at once
    // The scrapyard takes the pickup over as its own child.
    EXPECT_EQ(pickup.transform().parent(), &named("Scrapyard").transform());

    // One wait serves the three delayed zones, because the last of them was completed before it
    // began.
    seconds(7.1f);
    EXPECT_TRUE(zone<level1>("Truck Park Zone").nextpoint->activeSelf());
    EXPECT_TRUE(zone<level2>("Car Park Zone").nextpoint->activeSelf());
    EXPECT_FALSE(named("Sign").activeSelf());
    EXPECT_TRUE(zone<levelplane>("Landing Zone").nextpoint->activeSelf());
    EXPECT_TRUE(named("Main Camera").activeSelf());
    EXPECT_TRUE(named("HUD Camera").activeSelf());
}

// The chain is load spot, car spot A, car spot B and unload spot. Each hand-over switches on the
// next zone, whose set-up changes the carrier again, so the checks must follow this order.
TEST_F(SceneData, TransportChainOfTheFixtureCarriesTwoCars) {
    build();
    steps(1);
    GameObject& carrier = named("Car Carrier");
    Collider& truck = *carrier.getComponent<Collider>();
    VehicleController& drive = *carrier.getComponent<VehicleController>();
    Rigidbody& body = *carrier.getComponent<Rigidbody>();
    GameObject& wheels = carrier.transform().find("Wheel Colliders")->gameObject();
    GameObject& ramp = named("Ramp");
    EXPECT_FALSE(ramp.activeSelf());

    // The wait after the hold covers the seven-second hand-over and also the set-up of car spot A,
    // which is why the wheels are already off below.
    hold(named("Load Spot"), truck, 201);
    seconds(7.1f);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_TRUE(ramp.activeSelf());
    EXPECT_FALSE(named("carp").activeSelf());
    EXPECT_FALSE(drive.enabled());
    EXPECT_TRUE(named("Car A").activeSelf());  // car spot A is on and set up
    EXPECT_FALSE(wheels.activeSelf());

    GameObject& spotA = named("Car Spot A");
    hold(spotA, *named("Car A").getComponent<Collider>(), 201);
    seconds(7.1f);
    EXPECT_FALSE(ramp.activeSelf());
    // The finished car spot now hangs under the carrier, so what belongs to it will travel along.
    EXPECT_EQ(spotA.transform().parent(), &carrier.transform());
    EXPECT_TRUE(named("Car A Dummy").activeSelf());

    GameObject& spotB = named("Car Spot B");
    hold(spotB, *named("Car B").getComponent<Collider>(), 201);
    seconds(7.1f);
    EXPECT_EQ(spotB.transform().parent(), &carrier.transform());
    EXPECT_TRUE(drive.enabled());  // the unload spot's set-up released the truck
    EXPECT_FALSE(body.isKinematic());
    EXPECT_TRUE(wheels.activeSelf());
    EXPECT_FALSE(named("Unload Ramp").activeSelf());

    // Moving the carrier 50 units along the world's z axis must move the second car's dummy by
    // exactly that much, which proves that the loaded car rides with it.
    const Vec3 dummyBefore = named("Car B Dummy").transform().position();
    carrier.transform().translate({0, 0, 50}, Space::World);
    EXPECT_NEAR(distance(named("Car B Dummy").transform().position(), dummyBefore + Vec3{0, 0, 50}), 0.0f, 1e-3f);

    hold(named("Unload Spot"), truck, 201);
    seconds(7.1f);
    // One count for each of the four spots: loading, car A, car B, unloading.
    EXPECT_EQ(counted(), 4);
    EXPECT_TRUE(drive.enabled());
    EXPECT_FALSE(body.isKinematic());
}

TEST_F(SceneData, RulesCatchWhatTheZonesWouldStopAt) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("mb_objective_rules_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // A minimal asset folder of its own: an empty asset list, a build file with one scene, and
    // that scene's document, which each check overwrites.
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "assets.json") << "{}";
    std::ofstream(folder / "build.json") << R"({"scenes": ["case"], "levelCount": 12})";
    // Writes the given objects as the whole scene and returns the diagnostics as text. The
    // temporary stream closes at the end of its statement, so the document is complete before it
    // is read. Assets and library are new on each call, so no case can affect the next.
    auto check = [&](const std::string& objects) {
        std::ofstream(folder / "scenes" / "case.json") << "{\"objects\": [" + objects + "]}";
        Assets localAssets;
        SceneLibrary library(folder, localAssets);
        library.setRules(rules);
        return all(library.checkFile(folder / "scenes" / "case.json"));
    };
    // Two link targets for the cases: @bar has an Image and can serve as a waitbar, while @plain
    // has no components, so it satisfies a plain object link but not one that needs an Image or a
    // Rigidbody.
    const std::string bar = R"({"id": "bar", "components": [{"type": "Image"}]}, {"id": "plain"})";

    struct Case {
        std::string objects;
        std::string message;  // a part of the one diagnostic expected
    };
    // Each entry breaks one rule and is otherwise filled in. The first, for instance, links two
    // trucks where three variants are expected, so its message ends in "found 2".
    const Case cases[] = {
        {R"({"components": [{"type": "BoxCollider"}, {"type": "truckselected", "fields": {"trucks": ["@plain", "@plain"]}}]})",
         "truckselected.trucks: expected an entry for each of the 3 player variants, found 2"},
        {R"({"id": "z", "components": [{"type": "BoxCollider"}, {"type": "CarDetection1", "fields": {"waitbar": "@bar"}}]})",
         "CarDetection1 on @z: needs a child; its first child is the marker hidden at completion"},
        {R"({"components": [{"type": "BoxCollider"}, {"type": "CarDetection2", "fields": {"waitbar": "@plain", "parkingmesh": "@plain", "dummyvehicle": "@plain", "mainvehicle": "@plain"}}]})",
         "CarDetection2.waitbar: @plain has no Image"},
        {R"({"components": [{"type": "BoxCollider"}, {"type": "truckDetection", "fields": {"waitbar": "@bar", "parkingmesh": "@plain", "mainvehicle": "@plain", "dummycam": "@plain", "ramp1": "@plain"}}]})",
         "truckDetection.mainvehicle: @plain has no Rigidbody"},
        {R"({"components": [{"type": "CarDetection2", "fields": {"waitbar": "@bar", "parkingmesh": "@plain", "dummyvehicle": "@plain", "mainvehicle": "@plain"}}]})",
         "its object has no BoxCollider"},
        {R"({"components": [{"type": "BoxCollider"}, {"type": "CarDetection2", "fields": {"waitbar": "@bar", "parkingmesh": "@plain", "mainvehicle": "@plain"}}]})",
         "CarDetection2.dummyvehicle: must link an object"},
    };
    for (const Case& c : cases) {
        const std::string found = check(bar + ", " + c.objects);
        // A substring search is used because the diagnostic carries more text than the part listed
        // in the case.
        EXPECT_NE(found.find(c.message), std::string::npos) << c.message << "\nfound:\n" << found;
    }
    // The counterpart to the CarDetection1 case above: with a child added, the same zone gives no
    // diagnostics at all.
    EXPECT_EQ(check(bar + R"(, {"children": [{"name": "marker"}], "components": [{"type": "BoxCollider"}, {"type": "CarDetection1", "fields": {"waitbar": "@bar"}}]})"), "");

    // A parking zone of the first kind hides the guide arrow, which its scene must carry.
    const std::string parking = R"({"id": "p", "components": [{"type": "BoxCollider"},
        {"type": "truckselected", "fields": {"trucks": ["@plain", "@plain", "@plain"]}},
        {"type": "level1", "fields": {"waitbar": "@bar", "parkingmesh": "@plain", "dummycam": "@plain", "maincam": "@plain"}}]})";
    // The missing arrow is a property of the whole scene, not of a field of the zone, so the cure
    // in the next check is one more object beside it.
    const std::string noArrow = check(bar + ", " + parking);
    EXPECT_NE(noArrow.find("level1 on @p: its scene needs an object tagged \"arrow\""), std::string::npos) << noArrow;
    EXPECT_EQ(check(bar + ", " + parking + R"(, {"name": "Arrow", "tag": "arrow"})"), "");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mb::test
