// The lifecycle order the game's components rely on: scene build, later activation, cascades,
// start order and destruction.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/PlatformTypes.h"

namespace mb::test {
namespace {

using Steps = std::vector<std::string>;

// Each test gets its own World from this fixture, builds a small scene of labelled probes, drives
// it with frames or activation changes, and compares the journal with an exact list of steps. The
// journal is shared by all probes and outlives a single test, so SetUp empties it. A test that
// clears it midway checks only the steps after that point.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is global while the fixture is made anew for each test, so these
        // registrations run again whenever several tests share a process and have to tolerate
        // repetition.
        registerPlatformTypes(TypeRegistry::global());
        registerTestTypes();
        journal().clear();
    }
    World world;
};

TEST_F(Lifecycle, SceneBuildAwakensAndEnablesEverythingBeforeAnyStart) {
    {
        // Awakening waits for the scope to close, so objects can be wired up in any order inside
        // the braces. B is already inactive by then and contributes nothing. C's probe comes after
        // both of A's because a parent's components go before its children.
        World::BuildScope scope(world);
        GameObject& a = world.createObject("A");
        addProbe(a, "a1");
        addProbe(a, "a2");
        GameObject& c = world.createObject("C", &a);
        addProbe(c, "c");
        GameObject& b = world.createObject("B");
        addProbe(b, "b");
        b.setActive(false);
    }
    world.runPendingStarts();
    EXPECT_EQ(journal(), (Steps{"a1.awake", "a1.onEnable", "a2.awake", "a2.onEnable", "c.awake",
                                "c.onEnable", "a1.start", "a2.start", "c.start"}));
}

TEST_F(Lifecycle, LaterActivationAwakensOnceAndStartsBeforeTheFirstUpdate) {
    GameObject* b;
    {
        World::BuildScope scope(world);
        b = &world.createObject("B");
        // With quietFrames off the probe also journals its fixedUpdate and update, which the start
        // order below is measured against.
        addProbe(*b, "b").quietFrames = false;
        b->setActive(false);
    }
    world.frame(1.0f / 60);
    EXPECT_TRUE(journal().empty());
    // Outside a build scope activation acts at once: awake and onEnable are journalled inside this
    // call, while start waits for the next frame.
    b->setActive(true);
    EXPECT_EQ(journal(), (Steps{"b.awake", "b.onEnable"}));
    journal().clear();
    // The first frame put about 0.0167 in the accumulator, short of a step; adding 0.01 gives
    // about 0.0267, enough for one step of 0.02 but not two.
    world.frame(0.01f);  // the accumulator passes 0.02: one physics step, after the start
    EXPECT_EQ(journal(), (Steps{"b.start", "b.fixedUpdate", "b.update"}));
    journal().clear();
    // Switching off and on again repeats only the enable pair; awake belongs to the first
    // activation.
    b->setActive(false);
    b->setActive(true);
    EXPECT_EQ(journal(), (Steps{"b.onDisable", "b.onEnable"}));
}

TEST_F(Lifecycle, DeactivationCascadesToChildrenAndKeepsTheirOwnFlags) {
    GameObject *a, *c, *d;
    {
        World::BuildScope scope(world);
        a = &world.createObject("A");
        addProbe(*a, "a");
        c = &world.createObject("C", a);
        addProbe(*c, "c");
        d = &world.createObject("D", c);
        addProbe(*d, "d");
        // D is switched off before the scope closes, so its probe is not awakened with the scene
        // and has no onDisable to run when A goes inactive.
        d->setActive(false);
    }
    journal().clear();
    a->setActive(false);
    EXPECT_EQ(journal(), (Steps{"a.onDisable", "c.onDisable"}));
    EXPECT_FALSE(c->activeInHierarchy());
    // activeSelf is the object's own flag, which the cascade leaves alone; only the combined state
    // from activeInHierarchy changes.
    EXPECT_TRUE(c->activeSelf());
    journal().clear();
    d->setActive(true);  // still under an inactive parent: nothing runs
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(d->activeInHierarchy());
    // One call brings back the whole branch, parents first. D's flag was set while A was off, so
    // its delayed awake happens here, directly before its first onEnable.
    a->setActive(true);
    EXPECT_EQ(journal(), (Steps{"a.onEnable", "c.onEnable", "d.awake", "d.onEnable"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    GameObject* a;
    Probe* p;
    {
        World::BuildScope scope(world);
        a = &world.createObject("A");
        p = &addProbe(*a, "p");
        // Awake depends on the object being active, onEnable and start on the component being
        // enabled as well. Disabling the component rather than the object therefore still yields
        // p.awake.
        p->setEnabled(false);
    }
    world.frame(1.0f / 60);
    EXPECT_EQ(journal(), (Steps{"p.awake"}));
    p->setEnabled(true);
    world.frame(1.0f / 60);
    // The journal was not cleared, so the list covers the whole run and also proves that enabling
    // caused no second awake.
    EXPECT_EQ(journal(), (Steps{"p.awake", "p.onEnable", "p.start"}));
}

TEST_F(Lifecycle, StartOrderFollowsExecutionOrderThenSceneOrder) {
    {
        World::BuildScope scope(world);
        addProbe(world.createObject("first"), "late1");
        addProbe(world.createObject("second"), "late2");
        // The early probe sits on the object created last, so creation order alone would start it
        // last. The two plain probes tie on execution order and keep scene order.
        EarlyProbe& e = world.createObject("third").addComponent<EarlyProbe>();
        e.label = "early";
    }
    journal().clear();
    world.runPendingStarts();
    EXPECT_EQ(journal(), (Steps{"early.start", "late1.start", "late2.start"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadAbsent) {
    GameObject* a;
    Ref<GameObject> child;
    Ref<Probe> probe;
    {
        World::BuildScope scope(world);
        a = &world.createObject("A");
        probe = &addProbe(*a, "a");
        child = &world.createObject("child", a);
    }
    // The handle is taken while the object exists; after the frame the raw pointer must not be
    // followed, and the handle is the way to ask whether the object is still there.
    Ref<GameObject> ra(a);
    world.runPendingStarts();
    journal().clear();
    world.destroy(*a);
    EXPECT_TRUE(ra.present());  // still there until the frame ends
    world.frame(1.0f / 60);
    EXPECT_EQ(journal(), (Steps{"a.onDisable", "a.onDestroy"}));
    EXPECT_FALSE(ra.present());
    EXPECT_FALSE(child.present());
    EXPECT_FALSE(probe.present());
    // A handle whose object is gone still counts as set, which tells a lost target from one that
    // was not assigned.
    EXPECT_TRUE(ra.isSet());
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, NeverAwakenedComponentGetsNoDestroyStep) {
    GameObject* a;
    {
        World::BuildScope scope(world);
        a = &world.createObject("A");
        addProbe(*a, "a");
        // Inactive at the end of the build means no awake, and the teardown steps are owed only to
        // components that had one: neither onDisable nor onDestroy appears.
        a->setActive(false);
    }
    world.destroy(*a);
    world.frame(1.0f / 60);
    EXPECT_TRUE(journal().empty());
}

TEST_F(Lifecycle, ObjectDestroyedAtOnceInsideAnOpenBuildIsLeftOut) {
    {
        World::BuildScope scope(world);
        GameObject& gone = world.createObject("gone");
        addProbe(gone, "gone");
        world.createObject("gone child", &gone);
        addProbe(world.createObject("kept"), "kept");
        // The removal takes effect before the scope closes, so the probe on this object is not
        // awakened and leaves no journal entry. The child goes with it, which is why the object
        // count ends at 1.
        world.destroyImmediate(gone);
    }
    world.runPendingStarts();
    EXPECT_EQ(journal(), (Steps{"kept.awake", "kept.onEnable", "kept.start"}));
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheObject) {
    GameObject& a = world.createObject("A");
    Probe& p = addProbe(a, "p");
    Probe& q = addProbe(a, "q");
    Ref<Probe> rp(&p);
    world.destroy(p);
    world.frame(1.0f / 60);
    EXPECT_FALSE(rp.present());
    // The count covers q alone: the transform is reached through its own accessor and is not in
    // this list.
    ASSERT_EQ(a.components().size(), 1u);
    EXPECT_EQ(a.getComponent<Probe>(), &q);
}

TEST_F(Lifecycle, FindSeesActiveObjectsOnly) {
    GameObject& a = world.createObject("truck");
    a.setTag("player");
    GameObject& b = world.createObject("truck");
    b.setTag("player");
    // The inactive object was created first, so the lookups below would return it if they ignored
    // the active state.
    a.setActive(false);
    EXPECT_EQ(world.find("truck"), &b);
    EXPECT_EQ(world.findWithTag("player"), &b);
    EXPECT_EQ(world.findWithTag("Player"), nullptr);  // tags compare exactly
    addProbe(a, "hidden");
    EXPECT_EQ(world.findFirst<Probe>(), nullptr);
    Probe& seen = addProbe(b, "seen");
    EXPECT_EQ(world.findFirst<Probe>(), &seen);
}

TEST_F(Lifecycle, GetComponentInChildrenIsDepthFirstWithTheObjectItselfFirst) {
    GameObject& root = world.createObject("root");
    GameObject& c1 = world.createObject("c1", &root);
    GameObject& c11 = world.createObject("c11", &c1);
    GameObject& c2 = world.createObject("c2", &root);
    Probe& deep = addProbe(c11, "deep");
    addProbe(c2, "second");
    // The walk goes root, c1, c11, c2, so the probe two levels down is found before the one on the
    // direct child c2.
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &deep);
    Probe& own = addProbe(root, "own");
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &own);
    c1.setActive(false);
    root.getComponents<Probe>();
    // With c1 inactive its branch is skipped, leaving own and second; passing true includes
    // inactive objects and adds deep.
    EXPECT_EQ(root.getComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 3u);
}

}  // namespace
}  // namespace mb::test
