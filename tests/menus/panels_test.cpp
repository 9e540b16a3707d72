// The rating prompt, the pop-up, the panel sound and the slide-in.
#include "MenuFixture.h"

#include "menus/Tweening.h"
#include "menus/feedback.h"
#include "menus/panelsound.h"
#include "menus/popup.h"
#include "platform/Animator.h"
#include "platform/Image.h"

namespace mb::test {
namespace {

// These tests build small object trees in code, then drive them by switching objects active and
// inactive and read back what the attached components changed. The tested components sit on
// objects that start inactive, so their links are filled in before the first activation reaches
// them. References are kept outside the build block because the checks run after it has closed.
// The pop-up tests have their own fixture, which records the outcome of each activation, while the
// others build their trees in the test body.
class PanelsTest : public MenuTest {};

TEST_F(PanelsTest, StarsLightUpToTheTappedOneAndHighRatingsClose) {
    Ref<GameObject> prompt, ok;
    std::vector<Ref<Image>> stars;
    Ref<feedback> rating;
    {
        World::BuildScope scope(world);
        prompt = &node(world, "rating", false);
        ok = &node(world, "ok", true, prompt.get());
        for (int k = 0; k < 5; ++k) stars.push_back(&node(world, "star", true, prompt.get()).addComponent<Image>());
        rating = &prompt->addComponent<feedback>();
        rating->stars = stars;
        rating->ok = ok;
    }
    // Counts enabled images, not active objects, so the count can still be read after a high
    // rating has closed the prompt.
    auto lit = [&] {
        int n = 0;
        for (auto& st : stars) n += st->enabled() ? 1 : 0;
        return n;
    };
    prompt->setActive(true);
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(ok->activeSelf());

    rating->starfeedback(3);
    EXPECT_EQ(lit(), 3);
    EXPECT_TRUE(ok->activeSelf());
    // A lower rating after a higher one turns stars off again: going from 3 to 2 darkens the star
    // at index 2. Each tap therefore sets the whole row.
    rating->starfeedback(2);
    EXPECT_EQ(lit(), 2);
    EXPECT_FALSE(stars[2]->enabled());
    EXPECT_TRUE(ok->activeSelf());
    // Four is enough to close the prompt, whereas 2 and 3 left it open with the ok object showing.
    rating->starfeedback(4);
    EXPECT_EQ(lit(), 4);
    EXPECT_FALSE(prompt->activeSelf());

    // Activation does the reset: the four lit stars from the last rating go dark and ok is hidden
    // again.
    prompt->setActive(true);
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(ok->activeSelf());
    // Zero lights nothing but still brings up ok, like the other low ratings.
    rating->starfeedback(0);
    EXPECT_EQ(lit(), 0);
    EXPECT_TRUE(ok->activeSelf());
    rating->starfeedback(9);  // more than the list: every star, then the prompt closes
    EXPECT_EQ(lit(), 5);
    EXPECT_FALSE(prompt->activeSelf());
}

class PopupTest : public MenuTest {
protected:
    // The pop-up is given only the panel, yet the tests watch the object two levels above it, so
    // the nesting of shown, middle and panel matters. The animator starts disabled, so finding it
    // enabled later proves that the pop-up switched it on.
    void build(bool always) {
        World::BuildScope scope(world);
        shownObject = &node(world, "shown", false);
        GameObject& middle = node(world, "middle", true, shownObject.get());
        panel = &node(world, "panel", true, &middle);
        animator = &panel->addComponent<Animator>();
        animator->setEnabled(false);
        owner = &node(world, "owner", false);
        popup& p = owner->addComponent<popup>();
        p.popuppanel = panel;
        p.always = always;
    }
    // Records the result before both objects are switched off again. Without that reset, an object
    // left showing would make the next, silent activation look like a shown one.
    void activate() {
        owner->setActive(true);
        shownNow.push_back(shownObject->activeSelf());
        owner->setActive(false);
        shownObject->setActive(false);
    }
    Ref<GameObject> shownObject, panel, owner;
    Ref<Animator> animator;
    std::vector<bool> shownNow;
};

TEST_F(PopupTest, ShowsOnEveryOtherActivationOrOnEveryOne) {
    build(false);
    for (int k = 0; k < 4; ++k) activate();
    EXPECT_EQ(shownNow, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(animator->enabled());  // hidden with its object

    world.unloadAll();
    shownNow.clear();
    build(true);
    for (int k = 0; k < 3; ++k) activate();
    EXPECT_EQ(shownNow, (std::vector<bool>{true, true, true}));
}

TEST_F(PopupTest, APausedGameRunsForThreeSecondsAlsoWhenNothingShows) {
    build(false);
    activate();  // shown; the next activation shows nothing
    // Set only after the first activation, so the pause meets the second one, which shows nothing.
    world.time().setTimeScale(0.0f);
    owner->setActive(true);
    EXPECT_FALSE(shownObject->activeSelf());
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    owner->setActive(false);  // the pending pause is not cancelled
    // The two waits straddle the three seconds: at 2.9 the game still runs, at 3.1 it is paused
    // again.
    seconds(2.9f);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    seconds(0.2f);
    EXPECT_EQ(world.time().timeScale(), 0.0f);

    // A scale other than 0 is left alone. This is the third activation, so the object shows, and
    // the eight seconds leave ample time for a wrongly scheduled pause to appear.
    world.time().setTimeScale(0.5f);
    owner->setActive(true);
    EXPECT_EQ(world.time().timeScale(), 0.5f);
    EXPECT_TRUE(shownObject->activeSelf());
    EXPECT_TRUE(animator->enabled());
    seconds(8.0f);
    EXPECT_EQ(world.time().timeScale(), 0.5f);
}

TEST_F(PanelsTest, APanelWithItsOwnSoundSilencesTheGameSound) {
    Ref<GameObject> game, panel;
    Ref<AudioSource> own;
    {
        World::BuildScope scope(world);
        game = &node(world, "gamesound", true);
        panel = &node(world, "panel", false);
        own = &panel->addComponent<AudioSource>();
        own->setEnabled(false);
        panel->addComponent<panelsound>().gamesound = game;
    }
    panel->setActive(true);
    EXPECT_FALSE(game->activeSelf());
    EXPECT_TRUE(own->enabled());
    panel->setActive(false);
    EXPECT_FALSE(game->activeSelf());  // nothing is undone
}

TEST_F(PanelsTest, TheSlideGoesToTwentyThreeAndAHiddenPanelWaitsAtMinus112) {
    Ref<GameObject> panel;
    {
        World::BuildScope scope(world);
        panel = &node(world, "slider", false);
        panel->addComponent<Tweening>();
        // Depth starts at 5 so that the checks after hiding can see it become 0, while the height
        // of 40 is kept.
        panel->transform().setLocalPosition({-112.0f, 40.0f, 5.0f});
    }
    panel->setActive(true);
    seconds(0.2f);
    const float mid = panel->transform().localPosition().x;
    EXPECT_GT(mid, -112.0f);
    EXPECT_NE(mid, 23.0f);
    panel->setActive(false);  // hidden in the middle of the slide
    EXPECT_EQ(panel->transform().localPosition(), Vec3(-112.0f, 40.0f, 0.0f));
    // The wait shows that hiding ended the slide: a tween still running would move the panel away
    // from -112.
    seconds(1.0f);
    EXPECT_EQ(panel->transform().localPosition(), Vec3(-112.0f, 40.0f, 0.0f));

    panel->setActive(true);
    bool overshot = false;
    // Looks at every frame because the overshoot is gone by the time the panel rests at 23.
    for (int k = 0; k < 64; ++k) {
        frames(1);
        overshot |= panel->transform().localPosition().x > 23.0f;
    }
    EXPECT_TRUE(overshot);  // the elastic ease overshoots and settles
    EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 23.0f);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, 40.0f);
}

}  // namespace
}  // namespace mb::test
