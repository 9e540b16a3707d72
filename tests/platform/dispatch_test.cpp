// The per-frame passes: only components that override a step are called in its pass, in execution
// order then creation order, and whatever a call changes (a component enabled, disabled, added or
// destroyed) counts at once for the rest of the pass.
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "platform/PlatformTypes.h"

namespace mb::test {
namespace {

using Steps = std::vector<std::string>;

// Notes each per-frame step; runs a scripted action in its update.
class Actor : public Component {
public:
    std::string label = "actor";
    // An action that should run once clears this as its last statement, since clearing destroys
    // the closure and its captures while it is still running.
    std::function<void(Actor&)> onUpdate;

    void start() override { journal().push_back(label + ".start"); }
    void update() override {
        // Noted before the action runs, so an actor that destroys itself still leaves its update
        // in the journal.
        journal().push_back(label + ".update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { journal().push_back(label + ".lateUpdate"); }
};

class LateActor : public Actor {
public:
    static void reflect(TypeBuilder<LateActor>& t) { t.executionOrder(100); }
};

class EarlyActor : public Actor {
public:
    static void reflect(TypeBuilder<EarlyActor>& t) { t.executionOrder(-100); }
};

class NoSteps : public Component {};
class UpdateOnly : public Component {
public:
    void update() override {}
};
class GuiOnly : public Component {
public:
    void onGUI() override {}
};
// Has one step from its base and one of its own; both must show up in its passes.
class FromUpdateOnly : public UpdateOnly {
public:
    void fixedUpdate() override {}
};
class HiddenUpdate : public Component {
public:
    int updates = 0;

private:
    // Access is checked where the call is made, on the base class, so a private override is still
    // reached by a virtual call.
    void update() override { ++updates; }
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        TypeRegistry::global().add<LateActor>("LateActor");
        TypeRegistry::global().add<EarlyActor>("EarlyActor");
        // The journal is shared by the whole program and would otherwise still hold the steps of
        // an earlier test.
        journal().clear();
    }

    template <class T = Actor>
    T& actor(const std::string& label, GameObject* on = nullptr) {
        GameObject& o = on ? *on : world.createObject(label);
        T& a = o.addComponent<T>();
        a.label = label;
        return a;
    }

    // The journal of one frame (no physics step: 1/100 s from a fresh accumulator).
    Steps frame() {
        // Cleared first, so the result holds this frame alone. It is returned as a copy, which the
        // next clearing leaves untouched.
        journal().clear();
        world.frame(0.01f);
        return journal();
    }

    World world;
};

TEST(Passes, AreTheStepsATypeOverrides) {
    struct Case {
        const char* type;
        std::uint8_t passes;
        std::uint8_t expected;
    };
    // The passes are bits joined with |, so FromUpdateOnly expects two of them. Probe also
    // overrides awake, start and others, but those are not per-frame steps and add no bit.
    const Case cases[] = {
        {"Component", passesOf<Component>(), 0},
        {"NoSteps", passesOf<NoSteps>(), 0},
        {"UpdateOnly", passesOf<UpdateOnly>(), kUpdatePass},
        {"GuiOnly", passesOf<GuiOnly>(), kGuiPass},
        {"FromUpdateOnly", passesOf<FromUpdateOnly>(), kUpdatePass | kFixedUpdatePass},
        {"Actor", passesOf<Actor>(), kUpdatePass | kLateUpdatePass},
        {"HiddenUpdate (private, counted as overridden)", passesOf<HiddenUpdate>(), kUpdatePass},
        {"Probe", passesOf<Probe>(), kUpdatePass | kFixedUpdatePass},
    };
    // Cast to int because a std::uint8_t would print as a character in a failure message.
    for (const Case& c : cases) EXPECT_EQ(int(c.passes), int(c.expected)) << c.type;
}

TEST_F(Dispatch, OverridesAreCalledWithoutRegistrationHoweverTheComponentIsAdded) {
    GameObject& o = world.createObject("o");
    HiddenUpdate& hidden = o.addComponent<HiddenUpdate>();
    // Added as a bare component with a base type's description: the world can't tell which steps
    // it has, so it calls them all.
    auto owned = std::make_unique<HiddenUpdate>();
    // Taken before the move below, after which owned is null and the world holds the component.
    HiddenUpdate& unknown = *owned;
    o.addComponent(std::move(owned));
    world.frame(0.01f);
    world.frame(0.01f);
    // Exactly two after two frames: a missed update and a double call in one frame would both
    // fail.
    EXPECT_EQ(hidden.updates, 2);
    EXPECT_EQ(unknown.updates, 2);
}

TEST_F(Dispatch, UpdateOrderIsExecutionOrderThenCreationWhateverTheOrderOfAdding) {
    // Added in an order that matches neither the execution order nor the expected result, so a
    // pass that simply followed the adding order would fail.
    actor<LateActor>("late");
    actor("plain1");
    actor<EarlyActor>("early");
    actor("plain2");
    // Takes the start steps, so that the frame compared next holds updates only.
    world.frame(0.01f);
    EXPECT_EQ(frame(), (Steps{"early.update", "plain1.update", "plain2.update", "late.update",
                              "early.lateUpdate", "plain1.lateUpdate", "plain2.lateUpdate",
                              "late.lateUpdate"}));
}

TEST_F(Dispatch, ChangesMadeByAnUpdateCountAtOnceForTheRestOfThePass) {
    // Three actors a, b, c in that order; a's or c's update changes b or a, then two frames run.
    struct Case {
        const char* what;
        // Called after the actors have started. It installs the actions and may change a flag
        // before the first compared frame.
        std::function<void(Actor& a, Actor& b, Actor& c)> setUp;
        Steps firstFrame, secondFrame;
    };
    const Case cases[] = {
        {"a disables b: b is left out at once",
         [](Actor& a, Actor& b, Actor&) { a.onUpdate = [&b](Actor&) { b.setEnabled(false); }; },
         {"a.update", "c.update", "a.lateUpdate", "c.lateUpdate"},
         {"a.update", "c.update", "a.lateUpdate", "c.lateUpdate"}},
        {"a enables the disabled b: b runs in the same pass",
         [](Actor& a, Actor& b, Actor&) {
             // b started in the frame before, so this only switches it off; a comes earlier in the
             // pass and can bring it back before its turn.
             b.setEnabled(false);
             a.onUpdate = [&b](Actor& self) { b.setEnabled(true); self.onUpdate = nullptr; };
         },
         // b has started before (it was enabled at the first frame), so it needs no start.
         {"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"},
         {"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}},
        {"c enables the disabled a: a comes next in lateUpdate",
         [](Actor& a, Actor&, Actor& c) {
             // The update pass is already beyond a when c enables it, so a misses that update and
             // first appears in lateUpdate.
             a.setEnabled(false);
             c.onUpdate = [&a](Actor& self) { a.setEnabled(true); self.onUpdate = nullptr; };
         },
         {"b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"},
         {"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}},
        {"a deactivates b's object, then activates it again",
         [](Actor& a, Actor& b, Actor&) {
             // Off and on again within one call must leave b with a single update in this pass and
             // no second start.
             a.onUpdate = [&b](Actor& self) {
                 b.gameObject().setActive(false);
                 b.gameObject().setActive(true);
                 self.onUpdate = nullptr;
             };
         },
         {"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"},
         {"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}},
        {"a destroys b's object at once: b is never called again",
         [](Actor& a, Actor& b, Actor&) {
             a.onUpdate = [&b](Actor& self) {
                 self.world().destroyImmediate(b.gameObject());
                 // The reference to b is dead from here on, so the action must not run again in
                 // the second frame.
                 self.onUpdate = nullptr;
             };
         },
         {"a.update", "c.update", "a.lateUpdate", "c.lateUpdate"},
         {"a.update", "c.update", "a.lateUpdate", "c.lateUpdate"}},
        {"b destroys its own object at once: c still runs",
         [](Actor&, Actor& b, Actor&) {
             // Nothing may follow this call in the action: it destroys the actor the action
             // belongs to. That is also why nothing is cleared here.
             b.onUpdate = [](Actor& self) { self.world().destroyImmediate(self.gameObject()); };
         },
         {"a.update", "b.update", "c.update", "a.lateUpdate", "c.lateUpdate"},
         {"a.update", "c.update", "a.lateUpdate", "c.lateUpdate"}},
        {"b destroys a at the end of the frame: a runs to the end of the frame",
         [](Actor& a, Actor& b, Actor&) {
             b.onUpdate = [&a](Actor& self) {
                 self.world().destroy(a);
                 // a is gone by the second frame, so b must not use its reference again.
                 self.onUpdate = nullptr;
             };
         },
         {"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"},
         {"b.update", "c.update", "b.lateUpdate", "c.lateUpdate"}},
        {"a adds d: d starts at the next frame, before its first update, and comes last",
         [](Actor& a, Actor&, Actor&) {
             a.onUpdate = [](Actor& self) {
                 // d goes on a's own object, yet comes last: creation order is counted by
                 // component, not by object.
                 Actor& d = self.gameObject().addComponent<Actor>();
                 d.label = "d";
                 self.onUpdate = nullptr;
             };
         },
         {"a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"},
         {"d.start", "a.update", "b.update", "c.update", "d.update", "a.lateUpdate",
          "b.lateUpdate", "c.lateUpdate", "d.lateUpdate"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // All cases share one world; this removes the actors of the previous case along with the
        // actions they hold.
        world.unloadAll();
        Actor& a = actor("a");
        Actor& b = actor("b");
        Actor& c = actor("c");
        world.frame(0.01f);  // the starts
        k.setUp(a, b, c);
        EXPECT_EQ(frame(), k.firstFrame);
        EXPECT_EQ(frame(), k.secondFrame);
    }
}

TEST_F(Dispatch, ComponentsOnInactiveObjectsOrNotYetStartedAreLeftOut) {
    Actor& a = actor("a");
    Actor& b = actor("b");
    // Switched off before the first frame, so b has not started yet when it comes back.
    b.gameObject().setActive(false);
    EXPECT_EQ(frame(), (Steps{"a.start", "a.update", "a.lateUpdate"}));
    b.gameObject().setActive(true);
    // b starts before a updates, although a comes first in the order: the starts are done ahead of
    // the whole update pass.
    EXPECT_EQ(frame(), (Steps{"b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}));
    a.setEnabled(false);
    EXPECT_EQ(frame(), (Steps{"b.update", "b.lateUpdate"}));
}

}  // namespace
}  // namespace mb::test
