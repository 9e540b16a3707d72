// The player's trigger: its bindings run when the player comes in and when the player has gone,
// once however many of the player's colliders are inside; nothing for other tags. The city's
// counters open their drawers with it, the tank switches turn the roof fans the other way.
#include "PropFixture.h"
#include "platform/Binding.h"
#include "props/FanRotate.h"
#include "props/PlayerTrigger.h"
#include "props/draweropener.h"
#include "props/tirespeed.h"

namespace mb::test {
namespace {

// A counter zone is bound to one drawer. The robot brings two colliders tagged as the player, and
// the walker brings one under another tag.
class PlayerTriggers : public PropTest {
protected:
    void SetUp() override {
        World::BuildScope scope(w);
        GameObject& counter = object("counter");
        zone = &collider(counter, true);
        trigger = &counter.addComponent<PlayerTrigger>();
        GameObject& d = object("drawer");
        drawer = &d.addComponent<draweropener>();
        drawer->startlength = 0.0f;
        drawer->endlength = 0.4f;
        drawer->a = "x";
        // Enter and exit call the same toggle, so one call too many or too few leaves the drawer
        // in the wrong place, where slide() shows it.
        trigger->onEnter = {Binding{&d, "draweropener", "drawer", {}}};
        trigger->onExit = {Binding{&d, "draweropener", "drawer", {}}};
        GameObject& robot = object("robot");
        robot.setTag("Player");
        // Two colliders on one object: the trigger must count both yet treat them as a single
        // visit.
        body = &collider(robot);
        feet = &collider(robot);
        walker = &collider(object("walker"));
        walker->gameObject().setTag("Emerald AI");
    }
    // Reads x because SetUp sets the drawer's axis letter to "x"; the two have to change together.
    float slide() const { return drawer->transform().localPosition().x; }

    Collider* zone = nullptr;
    PlayerTrigger* trigger = nullptr;
    draweropener* drawer = nullptr;
    Collider* body = nullptr;
    Collider* feet = nullptr;
    Collider* walker = nullptr;
};

TEST_F(PlayerTriggers, TheDrawersOpenWhileThePlayerStandsAtTheCounter) {
    frames(1);  // the drawer's first-frame toggle: shut, `opened` set
    seconds(1.1f);
    EXPECT_NEAR(slide(), 0.0f, 1e-4f);

    w.physics().sendTriggerEnter(*zone, *walker);
    // `opened` reads true while the drawer is shut, as the first-frame toggle left it. Had the
    // walker set off the binding, it would have flipped to false.
    EXPECT_TRUE(drawer->opened) << "someone else at the counter: nothing";
    w.physics().sendTriggerEnter(*zone, *body);
    // The count goes from 1 to 2 without running onEnter again. A second toggle would send the
    // drawer back to 0 instead of on to 0.4.
    w.physics().sendTriggerEnter(*zone, *feet);
    EXPECT_EQ(trigger->inside(), 2);
    seconds(0.6f);
    EXPECT_NEAR(slide(), 0.4f, 1e-4f) << "opened once, not toggled twice";

    w.physics().sendTriggerExit(*zone, *body);
    seconds(1.1f);
    EXPECT_NEAR(slide(), 0.4f, 1e-4f) << "part of the player is still there";
    w.physics().sendTriggerExit(*zone, *feet);
    // The walker was never counted on the way in, so its exit must neither toggle the drawer again
    // nor take the count below 0.
    w.physics().sendTriggerExit(*zone, *walker);
    seconds(1.1f);
    EXPECT_NEAR(slide(), 0.0f, 1e-4f) << "shut when the player has gone";
    EXPECT_EQ(trigger->inside(), 0);
}

TEST_F(PlayerTriggers, ASwitchReversesTheFansItIsBoundTo) {
    std::vector<FanRotate*> fans;
    tirespeed* set = nullptr;
    {
        World::BuildScope scope(w);
        GameObject& group = object("fans");
        set = &group.addComponent<tirespeed>();
        for (int i = 0; i < 2; ++i) {
            GameObject& f = object("fan", &group);
            fans.push_back(&f.addComponent<FanRotate>());
            fans.back()->speed = 6.0f;
            set->wheels.push_back(&f);
        }
    }
    trigger->onEnter = {Binding{&set->gameObject(), "tirespeed", "speedchanger", {}}};
    // SetUp's drawer binding is removed, so walking in and out causes one reversal and nothing
    // else.
    trigger->onExit.clear();
    // The fans and their set were added after SetUp, so they get their first frame before the
    // switch is used.
    frames(1);
    for (int pass = 1; pass <= 2; ++pass) {
        w.physics().sendTriggerEnter(*zone, *body);
        w.physics().sendTriggerExit(*zone, *body);
        // Each pass flips the sign once: 6 becomes -6, then 6 again. If leaving reversed the fans
        // too, both passes would end at 6.
        for (FanRotate* f : fans) EXPECT_EQ(f->speed, pass == 1 ? -6.0f : 6.0f) << "pass " << pass;
    }
}

// With nobody counted inside, an exit must leave the count at 0 and skip onExit; a toggle here
// would turn `opened` false.
TEST_F(PlayerTriggers, AnExitWithoutAnEnterRunsNothing) {
    frames(1);
    w.physics().sendTriggerExit(*zone, *body);
    seconds(1.1f);
    EXPECT_TRUE(drawer->opened);
    EXPECT_EQ(trigger->inside(), 0);
}

}  // namespace
}  // namespace mb::test
