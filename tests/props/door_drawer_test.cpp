// Doors and drawers: the first-frame toggle, the agents' trigger zone, the fixed half-second drawer
// close, the delayed "door1", and axis letters.
#include "PropFixture.h"
#include "platform/AnimationState.h"
#include "platform/Animator.h"
#include "props/dooropener.h"
#include "props/draweropener.h"

namespace mb::test {
namespace {

// Builds a door or drawer in a world, advances time, and sends trigger enters and exits by hand in
// place of a physics backend. door() leaves the colliders, animator and state it made in the
// fixture's pointers; a further call points them at the new door, so the looping tests destroy
// each door before building the next. Each test runs one frame before it triggers or calls
// anything, because that frame performs the initial toggle. Final positions are read slightly
// after a movement's full time.
class Doors : public PropTest {
protected:
    // A door 0/90 about `axis`, opened false, swinging in 1 s, with an animator and its "door1"
    // state (which moves nothing until a test gives it keyframes), unless `withAnimator` is false.
    dooropener& door(const std::string& axis = "y", bool withAnimator = true) {
        World::BuildScope scope(w);
        GameObject& o = object("door");
        zone = &collider(o, true);
        // Without an animator these two pointers keep their earlier values, so a test that passes
        // false must not use them.
        if (withAnimator) {
            animator = &o.addComponent<Animator>();
            rattle = &o.addComponent<AnimationState>();
            rattle->state = "door1";
            rattle->loop = false;
        }
        dooropener& d = o.addComponent<dooropener>();
        d.startangle = 0;
        d.endangle = 90;
        d.speed = 1;
        d.a = axis;
        agent = &collider(object("walker"));
        agent->gameObject().setTag("Emerald AI");
        player = &collider(object("robot"));
        player->gameObject().setTag("Player");
        return d;
    }
    float angleY() const { return zone->transform().localEulerAngles().y; }

    Collider* zone = nullptr;
    Collider* agent = nullptr;
    Collider* player = nullptr;
    Animator* animator = nullptr;
    AnimationState* rattle = nullptr;
};

TEST_F(Doors, ToggleOnTheFirstFrameThenSwingForAnAgentAndPlayDoor1ThreeSecondsAfterItLeft) {
    dooropener& d = door();
    // Starts away from both 0 and 90, so the first swing to startangle is a visible movement.
    d.transform().setLocalEulerAngles({0, 40, 0});
    frames(1);
    EXPECT_TRUE(d.opened) << "the first frame turns it to startangle and flips opened";
    EXPECT_FALSE(d.testing);
    seconds(1.1f);
    EXPECT_NEAR(angleY(), 0.0f, 0.01f);

    w.physics().sendTriggerEnter(*zone, *player);  // not an agent: nothing
    w.physics().sendTriggerEnter(*zone, *agent);
    EXPECT_FALSE(d.opened);
    EXPECT_TRUE(logged("\"walker\" comes through"));
    // The swing covers 90 degrees in 60 frames, 1.5 per frame, so the tolerance of 2 allows for
    // being one frame off.
    seconds(0.5f);
    EXPECT_NEAR(angleY(), 45.0f, 2.0f) << "linear: half way after half the time";
    seconds(0.6f);
    EXPECT_NEAR(angleY(), 90.0f, 0.01f);

    w.physics().sendTriggerExit(*zone, *agent);
    EXPECT_TRUE(d.opened);
    seconds(1.1f);
    EXPECT_NEAR(angleY(), 0.0f, 0.01f);
    EXPECT_TRUE(animator->playedStates().empty());
    // Brackets the delay: 1.1 + 1.8 = 2.9 s after the exit nothing has played, and 0.2 s later, at
    // 3.1 s, it has.
    seconds(1.8f);
    EXPECT_TRUE(animator->playedStates().empty()) << "door1 waits 3 s after the exit";
    seconds(0.2f);
    ASSERT_EQ(animator->playedStates().size(), 1u);
    EXPECT_EQ(animator->currentState(), "door1");
    w.physics().sendTriggerExit(*zone, *player);
    EXPECT_TRUE(d.opened) << "the player leaving toggles nothing";
}

TEST_F(Doors, Door1PlayedOnAnOpenDoorRattlesItAndLeavesItOpen) {
    door();
    // The state turns 3 degrees and back to 0 within 0.2 s. Taken as the door's own angle, its
    // last key would leave the open door at 0, not 90.
    rattle->times = {0, 0.1f, 0.2f};
    rattle->rotations = {{0, 0, 0}, {0, 3, 0}, {0, 0, 0}};
    frames(1);
    w.physics().sendTriggerEnter(*zone, *agent);
    seconds(1.1f);
    w.physics().sendTriggerExit(*zone, *agent);  // closes; door1 in 3 s
    seconds(2.0f);
    w.physics().sendTriggerEnter(*zone, *agent);  // the next one comes: open again
    // Counted from the first exit, the door swings open from 2.0 to 3.0 s, door1 starts at 3.0 s
    // and ends by 3.2 s, and this wait runs to 3.5 s.
    seconds(1.5f);
    EXPECT_EQ(animator->currentState(), "door1");
    EXPECT_NEAR(angleY(), 90.0f, 0.01f) << "the rattle is over and the door stays open";
    w.physics().sendTriggerExit(*zone, *agent);
    seconds(1.1f);
    EXPECT_NEAR(angleY(), 0.0f, 0.01f) << "the animator doesn't hold the door against its swing";
}

TEST_F(Doors, ADoorWithoutItsDoor1StateSaysSoOnceAndStandsStill) {
    for (bool withAnimator : {true, false}) {
        SCOPED_TRACE(withAnimator ? "an animator without the state" : "no animator at all");
        w.log().clear();
        dooropener& d = door("y", withAnimator);
        // The animator and a state are present, but none is called "door1".
        if (withAnimator) rattle->state = "rattle";
        d.transform().setLocalEulerAngles({0, 40, 0});
        frames(1);
        w.physics().sendTriggerEnter(*zone, *agent);
        seconds(1.1f);
        w.physics().sendTriggerExit(*zone, *agent);
        // A direct call must be refused just as the triggers are. With the first frame, enter and
        // exit, that makes several occasions to complain but a single log line.
        d.openercloser();
        seconds(4.0f);
        EXPECT_NEAR(angleY(), 40.0f, 0.01f) << "it never swings";
        EXPECT_FALSE(d.opened);
        std::size_t lines = 0;
        for (const Log::Line& l : w.log().lines()) lines += l.text.find("stands still") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1u);
        w.destroyImmediate(d.gameObject());
    }
}

TEST_F(Doors, AxisLettersInEitherCaseTurnTheirAxisOthersNothing) {
    struct Case {
        std::string letter;
        Vec3 expected;
    };
    for (const Case& c : {Case{"x", {90, 0, 0}}, Case{"Z", {0, 0, 90}}, Case{"Y", {0, 90, 0}}, Case{"q", {0, 0, 0}},
                          Case{"", {0, 0, 0}}, Case{"xy", {0, 0, 0}}}) {
        SCOPED_TRACE("axis \"" + c.letter + "\"");
        dooropener& d = door(c.letter);
        // With startangle at 90 the first frame's own swing does the turning, so no trigger is
        // needed, and an axis that turns nothing stays at 0 and can be told apart.
        d.startangle = 90;
        frames(1);
        seconds(1.1f);
        Vec3 e = d.transform().localEulerAngles();
        EXPECT_NEAR(e.x, c.expected.x, 0.01f);
        EXPECT_NEAR(e.y, c.expected.y, 0.01f);
        EXPECT_NEAR(e.z, c.expected.z, 0.01f);
        EXPECT_TRUE(d.opened) << "the toggle flips opened even when nothing turns";
        w.destroyImmediate(d.gameObject());
    }
}

TEST_F(Doors, OpenercloserIsBoundByName) {
    dooropener& d = door();
    frames(1);
    const Operation* op = d.typeInfo().operation("openercloser");
    ASSERT_NE(op, nullptr);
    // The first frame left opened true, so the call by name has to flip it to false, as a direct
    // call would.
    op->call(d, OpArg{});
    EXPECT_FALSE(d.opened);
    ASSERT_NE(d.typeInfo().operation("closedoor"), nullptr);
}

TEST_F(Doors, ADrawerTakesItsSpeedToTheStartAndAlwaysHalfASecondToTheEnd) {
    draweropener* d = nullptr;
    {
        World::BuildScope scope(w);
        d = &object("drawer").addComponent<draweropener>();
        d->startlength = 0.4f;
        d->endlength = 0.0f;
        // A duration in seconds, not a rate: the first toggle takes z from 0 to 0.4 in 2 s,
        // reaching 0.2 after 1 s.
        d->speed = 2.0f;
        d->a = "z";
    }
    auto z = [&] { return d->transform().localPosition().z; };
    frames(1);
    EXPECT_TRUE(d->opened);
    seconds(1.0f);
    EXPECT_NEAR(z(), 0.2f, 0.01f) << "half way after 1 of its 2 s";
    seconds(1.05f);
    EXPECT_NEAR(z(), 0.4f, 1e-4f);

    d->drawer();
    EXPECT_FALSE(d->opened);
    // Half of the fixed 0.5 s, so z is half way back from 0.4. Had the close used speed, it would
    // still be at 0.35.
    seconds(0.25f);
    EXPECT_NEAR(z(), 0.2f, 0.01f) << "the close takes 0.5 s whatever the speed";
    seconds(0.3f);
    EXPECT_NEAR(z(), 0.0f, 1e-4f);

    // A larger speed means a slower drawer: after 5 of its 10 s it has covered half of 0.4.
    d->speed = 10.0f;
    d->drawer();
    seconds(5.0f);
    EXPECT_NEAR(z(), 0.2f, 0.01f) << "the way out follows the speed";
}

TEST_F(Doors, ADrawerIgnoresTriggers) {
    Collider* area = nullptr;
    Collider* a = nullptr;
    draweropener* d = nullptr;
    {
        World::BuildScope scope(w);
        GameObject& o = object("drawer");
        area = &collider(o, true);
        d = &o.addComponent<draweropener>();
        a = &collider(object("agent"));
        // The tag that makes a door swing, so the drawer isn't merely ignoring a stranger.
        a->gameObject().setTag("Emerald AI");
    }
    frames(1);
    w.physics().sendTriggerEnter(*area, *a);
    w.physics().sendTriggerExit(*area, *a);
    EXPECT_TRUE(d->opened);
}

}  // namespace
}  // namespace mb::test
