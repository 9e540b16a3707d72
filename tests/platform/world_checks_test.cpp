// The world's checks of its own bookkeeping: a sound world passes them through its whole
// lifecycle, and each kind of broken bookkeeping, planted through the test-only hook, is named
// with the object's path.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace mb::test {
namespace {

// Takes no per-frame pass.
class Still : public Component {};

class WorldChecks : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes();
        TypeRegistry::global().add<Still>("Still");
        {
            World::BuildScope scope(world);
            GameObject& base = world.createObject("Base");
            GameObject& arm = world.createObject("Arm", &base);
            hand = &world.createObject("Hand", &arm);
            addProbe(*hand, "hand");
            bare = &world.createObject("Bare", &arm);
            still = &world.createObject("Stone");
            still->addComponent<Still>();
        }
        world.frame(1.0f / 30);
    }

    World world;
    GameObject* hand = nullptr;
    GameObject* bare = nullptr;
    GameObject* still = nullptr;
};

TEST_F(WorldChecks, ASoundWorldPassesThroughItsLifecycle) {
    // With lists by kind made (behind findFirst and findAll), to be kept up to date all the way.
    ASSERT_NE(world.findFirst<Probe>(), nullptr);
    EXPECT_EQ(world.findAll<Component>().size(), 2u);
    EXPECT_EQ(world.bookkeepingFault(), "");
    hand->setActive(false);
    world.frame(1.0f / 30);
    EXPECT_EQ(world.bookkeepingFault(), "");
    hand->setActive(true);
    world.instantiate(*world.find("Base"));
    world.frame(1.0f / 30);
    EXPECT_EQ(world.bookkeepingFault(), "");
    hand->transform().setParent(nullptr);
    world.destroy(*world.find("Arm"));
    world.destroy(*hand->getComponent<Probe>());
    world.frame(1.0f / 30);
    EXPECT_EQ(world.bookkeepingFault(), "");
    EXPECT_EQ(world.findAll<Probe>().size(), 1u);  // the copy's hand, on the copy's arm
    EXPECT_EQ(world.bookkeepingFault(), "");
    world.unloadAll();
    EXPECT_EQ(world.bookkeepingFault(), "");
}

struct Planted {
    World::PlantedFault fault;
    const char* object;  // "hand", "bare" or "still"
    const char* message;
};

TEST_F(WorldChecks, EachPlantedFaultIsNamedWithTheObjectsPath) {
    using F = World::PlantedFault;
    const Planted cases[] = {
        {F::DisabledInPassList, "hand", "Base/Arm/Hand: the fixedUpdate pass list holds its component Probe, which is disabled"},
        {F::DestroyedInPassList, "hand", "Base/Arm/Hand: the fixedUpdate pass list holds its component Probe, which is destroyed"},
        {F::InactiveInPassList, "hand", "Base/Arm/Hand: the fixedUpdate pass list holds its component Probe, which is on an inactive object"},
        {F::MissingFromPassList, "hand", "Base/Arm/Hand: its component Probe is live and started but missing from the update pass list"},
        {F::MissingFromComponents, "still", "Stone: its component Still is missing from the list of every component"},
        {F::ChildNotListed, "bare", "Base/Arm/Bare: its parent does not list it among its children"},
        {F::ChildListedAsRoot, "bare", "Base/Arm/Bare: it has a parent but is listed as a top-level object"},
        {F::RootNotListed, "still", "Stone: it is a top-level object missing from the top-level list"},
        {F::ActivationOutOfStep, "bare", "Base/Arm/Bare: it is active though it or an object above it is off"},
    };
    for (const Planted& p : cases) {
        SCOPED_TRACE(p.message);
        GameObject& o = std::string(p.object) == "hand" ? *hand : std::string(p.object) == "bare" ? *bare : *still;
        world.plantFaultForTest(p.fault, o);
        EXPECT_EQ(world.bookkeepingFault(), p.message);
        world.plantFaultForTest(p.fault, o, true);
        world.frame(1.0f / 30);
        EXPECT_EQ(world.bookkeepingFault(), "");
    }
}

// The lists of components by kind behind findFirst and findAll: each must hold exactly the live
// components of its kind, once each, in the order of a walk through the scene.
TEST_F(WorldChecks, EachBrokenListByKindIsNamed) {
    using F = World::PlantedFault;
    addProbe(*bare, "bare");
    world.frame(1.0f / 30);
    ASSERT_EQ(world.findAll<Probe>().size(), 2u);  // the list of every Probe is made: the hand's, the bare arm's
    EXPECT_EQ(world.bookkeepingFault(), "");
    const Planted cases[] = {
        {F::MissingFromKindList, "hand", "Base/Arm/Hand: its component Probe is missing from the list of every Probe"},
        {F::TwiceInKindList, "hand", "Base/Arm/Hand: the list of every Probe holds its component Probe twice"},
        {F::KindListOutOfOrder, "hand", "Base/Arm/Hand: its component Probe is out of scene order in the list of every Probe"},
    };
    for (const Planted& p : cases) {
        SCOPED_TRACE(p.message);
        world.plantFaultForTest(p.fault, *hand);
        EXPECT_EQ(world.bookkeepingFault(), p.message);
        world.plantFaultForTest(p.fault, *hand, true);
        world.frame(1.0f / 30);
        EXPECT_EQ(world.bookkeepingFault(), "");
        EXPECT_EQ(world.findFirst<Probe>(), hand->getComponent<Probe>());
    }
    // A list left unsorted after a change elsewhere in the scene is still checked for its members.
    world.createObject("Late", world.find("Base")).addComponent<Probe>();
    hand->transform().setParent(nullptr);
    EXPECT_EQ(world.bookkeepingFault(), "");
    world.plantFaultForTest(F::MissingFromKindList, *hand);
    EXPECT_EQ(world.bookkeepingFault(), "Hand: its component Probe is missing from the list of every Probe");
    world.plantFaultForTest(F::MissingFromKindList, *hand, true);
    EXPECT_EQ(world.bookkeepingFault(), "");
    EXPECT_EQ(world.findAll<Probe>().size(), 3u);
    EXPECT_EQ(world.bookkeepingFault(), "");
}

TEST_F(WorldChecks, AQueuedHandleToAnotherWorldsComponentIsNamed) {
    World other;
    GameObject& stranger = other.createObject("Stranger");
    stranger.addComponent<Still>();
    world.plantFaultForTest(World::PlantedFault::ForeignHandleQueued, stranger);
    EXPECT_EQ(world.bookkeepingFault(),
              "Stranger: its component Still waits to be destroyed by a world it is not in");
    world.plantFaultForTest(World::PlantedFault::ForeignHandleQueued, stranger, true);
    EXPECT_EQ(world.bookkeepingFault(), "");
}

#ifdef MB_WORLD_CHECKS
TEST_F(WorldChecks, AFaultStopsTheFrameWithItsMessage) {
    world.plantFaultForTest(World::PlantedFault::ChildNotListed, *bare);
    EXPECT_DEATH(world.frame(1.0f / 30),
                 "the world's bookkeeping is broken after fixedUpdate: Base/Arm/Bare: its parent "
                 "does not list it among its children");
    world.plantFaultForTest(World::PlantedFault::ChildNotListed, *bare, true);
}
#endif

}  // namespace
}  // namespace mb::test
