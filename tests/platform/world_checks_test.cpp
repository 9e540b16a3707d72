// The world's checks of its own bookkeeping: a sound world passes them through its whole
// lifecycle, and each kind of broken bookkeeping, planted through the test-only hook, is named
// with the object's path.
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace mb::test {
namespace {

// Takes no per-frame pass.
class Still : public Component {};

// Builds a small tree, breaks one piece of the world's bookkeeping at a time and reads the message
// bookkeepingFault() gives, which is empty when all is in order. The three objects differ in what
// can go wrong with them: hand is nested and has a Probe, bare is nested without components, and
// still stands at the top level with a component that is in no pass list. A planted fault stays
// until the same call is made again with true, so each test that plants one takes it back before
// going on.
class WorldChecks : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestTypes();
        TypeRegistry::global().add<Still>("Still");
        {
            // The inner block closes the scope before the first frame, so that frame finds the
            // whole tree built and starts its components. The pass-list cases depend on a Probe
            // that has started.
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
    EXPECT_EQ(world.bookkeepingFault(), "");
    hand->setActive(false);
    world.frame(1.0f / 30);
    EXPECT_EQ(world.bookkeepingFault(), "");
    hand->setActive(true);
    world.instantiate(*world.find("Base"));
    world.frame(1.0f / 30);
    EXPECT_EQ(world.bookkeepingFault(), "");
    // There are two objects called Arm since the copy was made. Moving hand to the top first keeps
    // it alive whichever of them is destroyed, so its Probe can then be destroyed on its own.
    hand->transform().setParent(nullptr);
    world.destroy(*world.find("Arm"));
    world.destroy(*hand->getComponent<Probe>());
    world.frame(1.0f / 30);
    EXPECT_EQ(world.bookkeepingFault(), "");
    world.unloadAll();
    EXPECT_EQ(world.bookkeepingFault(), "");
}

// The message is compared as a whole, so a change to the wording or to an object's name in SetUp
// has to be made here too.
struct Planted {
    World::PlantedFault fault;
    const char* object;  // "hand", "bare" or "still"
    const char* message;
};

TEST_F(WorldChecks, EachPlantedFaultIsNamedWithTheObjectsPath) {
    using F = World::PlantedFault;
    // Each fault needs an object it can apply to: the pass-list ones a Probe, the child ones a
    // parent, and RootNotListed an object at the top level.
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
        // Taken back before the frame, because with MB_WORLD_CHECKS defined a frame over broken
        // bookkeeping ends the process. The frame that follows shows that the world still runs and
        // stays sound.
        world.plantFaultForTest(p.fault, o, true);
        world.frame(1.0f / 30);
        EXPECT_EQ(world.bookkeepingFault(), "");
    }
}

TEST_F(WorldChecks, AQueuedHandleToAnotherWorldsComponentIsNamed) {
    World other;
    GameObject& stranger = other.createObject("Stranger");
    stranger.addComponent<Still>();
    world.plantFaultForTest(World::PlantedFault::ForeignHandleQueued, stranger);
    EXPECT_EQ(world.bookkeepingFault(),
              "Stranger: its component Still waits to be destroyed by a world it is not in");
    // other is destroyed at the end of this test, before the fixture's world, so its component
    // must be out of the queue by then.
    world.plantFaultForTest(World::PlantedFault::ForeignHandleQueued, stranger, true);
    EXPECT_EQ(world.bookkeepingFault(), "");
}

#ifdef MB_WORLD_CHECKS
// EXPECT_DEATH runs the frame in a child process and matches the text against what that process
// prints as it dies. The parent's world never ran that frame and still has the fault, so it is
// taken back afterwards.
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
