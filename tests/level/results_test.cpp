// The result flows, the pause and briefing panels, and the way out of a level.
#include <limits>

#include "PlayFixture.h"

namespace mb::test {
namespace {

struct WinCase {
    int level;
    int unlocked;
    int unlockedAfter;
};

class Winning : public PlayTest, public ::testing::WithParamInterface<WinCase> {};

// The stored value rises by one when the level is at or above it and stays otherwise: level 5 with
// 2 unlocked gives 3, level 2 with 5 unlocked stays at 5. The payment of 1000 does not depend on
// this, hence 40 + 1000 = 1040.
TEST_P(Winning, UnlocksAtMostOneLevelAndAlwaysPays) {
    const WinCase c = GetParam();
    keys::unlockedlevels.write(prefs(), c.unlocked);
    keys::Cash.write(prefs(), 40);
    // Set-up uses a level the fixture has; the cases go up to 12, while the fixture has three.
    play(1);
    keys::selectedlevel.write(prefs(), c.level);  // the stored level is read when the win comes
    s().results->Success();
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), c.unlockedAfter);
    EXPECT_EQ(keys::Cash.read(prefs()), 1040);
    EXPECT_TRUE(on(s().successpanel));
    EXPECT_EQ(world.ads().interstitialCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, Winning,
                         ::testing::Values(WinCase{4, 4, 5},    // the highest unlocked level
                                           WinCase{2, 5, 5},    // an earlier level
                                           WinCase{3, 3, 4},
                                           WinCase{5, 2, 3},    // above the unlocked level: one more only
                                           WinCase{12, 12, 13}, // the last level: the menu pulls it back
                                           WinCase{1, 0, 1}));  // nothing stored yet

using Results = PlayTest;

// The first win raises 3 to 4. For the second, level 3 is below the unlocked 4, so the value stays
// while another 1000 is paid.
TEST_F(Results, ASecondSuccessPaysAgain) {
    keys::unlockedlevels.write(prefs(), 3);
    play(3);
    s().results->Success();
    s().results->Success();
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 4);
    EXPECT_EQ(keys::Cash.read(prefs()), 2000);
    EXPECT_EQ(world.ads().interstitialCount(), 2);
}

// Only 10 is left below the 32-bit maximum, so adding 1000 would overflow; the sum has to stop at
// the maximum.
TEST_F(Results, CashAtTheTopOfTheRangeStaysThere) {
    keys::Cash.write(prefs(), std::numeric_limits<std::int32_t>::max() - 10);
    keys::unlockedlevels.write(prefs(), std::numeric_limits<std::int32_t>::max());
    play(1);
    // The played level equals the unlocked one, which is the case that adds one, so this addition
    // must stop at the maximum as well.
    keys::selectedlevel.write(prefs(), std::numeric_limits<std::int32_t>::max());
    s().results->Success();
    EXPECT_EQ(keys::Cash.read(prefs()), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), std::numeric_limits<std::int32_t>::max());
}

TEST_F(Results, AFailureShowsItsPanelStoresNothingAndFreezesFourSecondsLater) {
    keys::unlockedlevels.write(prefs(), 1);
    keys::Cash.write(prefs(), 70);
    play(1);
    // The number of entries reveals a newly added key; the cash and unlocked checks below cover
    // changes to existing values.
    const auto before = prefs().entries().size();
    s().results->Failed();
    EXPECT_TRUE(on(s().failpanel));
    EXPECT_FALSE(on(s().timeuppanel));
    EXPECT_EQ(world.ads().interstitialCount(), 1);
    EXPECT_EQ(prefs().entries().size(), before);
    EXPECT_EQ(keys::Cash.read(prefs()), 70);
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 1);
    // 3.9 s lies just before the freeze at 4 s and 4.1 s just after it.
    seconds(3.9f);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    seconds(0.2f);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
}

TEST_F(Results, PausingShowsAnAdEveryTimeAndResumingRunsAtOnce) {
    play(1);
    // The second round shows that the ad is not limited to the first pause. No frames run in
    // between, so the time scale changes within the calls themselves.
    for (int i = 1; i <= 2; ++i) {
        s().results->Paused();
        EXPECT_EQ(world.time().timeScale(), 0.0f);
        EXPECT_TRUE(on(s().pausedpanel));
        EXPECT_EQ(world.ads().interstitialCount(), i);
        s().results->Resume();
        EXPECT_EQ(world.time().timeScale(), 1.0f);
        EXPECT_FALSE(on(s().pausedpanel));
    }
    // Two pauses and two resumes, one click each.
    EXPECT_EQ(world.audio().countPlayed("click"), 4);
}

TEST_F(Results, PanelActions) {
    play(1);
    s().results->Mission();
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_TRUE(on(s().missionpanel));

    s().results->Startmission();
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_FALSE(on(s().missionpanel));
    // Startmission clears this flag on the component and sets the timer flag, which is a static.
    EXPECT_FALSE(s().results->soundchk);
    EXPECT_TRUE(TimeController::starttimer);

    s().results->Paused();
    s().results->Startmission();  // does not touch the pause panel
    EXPECT_TRUE(on(s().pausedpanel));
    s().results->Resume();        // nor this the briefing
    s().results->Mission();
    s().results->Resume();
    EXPECT_TRUE(on(s().missionpanel));

    s().results->Timeup();
    // A time-up stops the clock within the call, unlike a failure, whose freeze waits 4 s.
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_TRUE(on(s().timeuppanel));
    EXPECT_EQ(world.audio().countPlayed("click"), 5);  // Startmission twice, Paused, Resume twice
}

TEST_F(Results, NextOpensTheMenuOnTheLevelSelectionAndHomeOnTheMainMenu) {
    play(1);
    // The flow is left to freeze first, so that Next is tried with the time scale at 0; the scene
    // change must not depend on scaled time.
    s().results->Failed();
    seconds(4.1f);
    ASSERT_EQ(world.time().timeScale(), 0.0f);

    s().results->Next();
    // A static, so it carries the choice across the scene change to the menu: true opens the level
    // selection, false the main menu.
    EXPECT_TRUE(MainMenu::gameplayback);
    EXPECT_EQ(world.activeSceneName(), "gameplay");  // the load comes at the end of the frame
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "mainmenu");
    EXPECT_FALSE(levelmanager::instance.present());

    play(1);
    s().results->Home();
    frames(1);
    EXPECT_FALSE(MainMenu::gameplayback);
    EXPECT_EQ(world.activeSceneName(), "mainmenu");
    // One load for Next and one for Home.
    EXPECT_EQ(source.menuLoads, 2);
}

TEST_F(Results, RestartReloadsThePlaySceneWhichRunsAgain) {
    play(3);
    // Keeps its own handle to the first manager, because s().lm refers to the new one after the
    // reload. The handle reports the old object as gone instead of dangling.
    Ref<levelmanager> first = s().lm;
    // Clears soundchk and starts the timer, so that the checks after the reload can tell a fresh
    // component field from a static that persists.
    s().results->Startmission();
    s().results->Failed();
    seconds(4.1f);
    ASSERT_EQ(world.time().timeScale(), 0.0f);

    s().results->Restart();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "gameplay");
    EXPECT_FALSE(first.present());
    EXPECT_EQ(levelmanager::instance.get(), s().lm.get());
    // The failure had frozen the clock, and the reloaded scene must run again without anyone
    // resuming it.
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(s().results->soundchk);
    EXPECT_FALSE(on(s().failpanel));
    EXPECT_TRUE(TimeController::starttimer);  // survives the reload
}

}  // namespace
}  // namespace mb::test
