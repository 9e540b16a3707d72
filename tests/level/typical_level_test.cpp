// A whole level, from the menu's load of the play scene to "Next": level 3 with two targets,
// the objectives reporting straight to the level manager.
#include "PlayFixture.h"

namespace mb::test {
namespace {

using TypicalLevel = PlayTest;

TEST_F(TypicalLevel, FromTheMenuThroughTwoTargetsToTheLevelSelection) {
    keys::unlockedlevels.write(prefs(), 3);
    keys::selectedlevel.write(prefs(), 3);
    keys::Gun.write(prefs(), 1);
    keys::Cash.write(prefs(), 500);
    ASSERT_TRUE(world.loadSceneNow("mainmenu"));
    world.time().setTimeScale(0.0f);  // whatever the menu left
    ASSERT_TRUE(world.loadScene("gameplay"));
    frames(1);
    ASSERT_EQ(world.activeSceneName(), "gameplay");

    // Set-up: level 3's mission, its two targets, the robot at its start, the clock at 1.
    EXPECT_TRUE(on(s().levels[2]));
    EXPECT_FALSE(on(s().levels[0]));
    EXPECT_EQ(s().lm->remaintargets, 2);
    EXPECT_EQ(DamageManager::playerHP, 3000);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_EQ(s().players[0]->transform().localPosition(), (Vec3{-4, 1, 8}));
    EXPECT_EQ(s().dinomesh->material, s().materials[1]);

    // The briefing types its statement; the player starts the mission.
    const std::string& statement = source.data.statements[2];
    seconds(0.5f + 0.08f * static_cast<float>(statement.size()) + 0.5f);
    EXPECT_EQ(s().briefing->text(), statement);
    s().results->Startmission();
    frames(1);
    EXPECT_EQ(s().timeTM->text(), "03:00");

    // The truck is parked after some driving, then the car.
    seconds(40.0f);
    s().lm->countfunt();
    frames(1);
    EXPECT_EQ(s().enemies->text(), "Enemies : 1");
    EXPECT_TRUE(on(s().gameplaycontrols));
    seconds(25.0f);
    s().lm->countfunt();
    EXPECT_FALSE(on(s().gameplaycontrols));
    frames(1);
    EXPECT_EQ(s().enemies->text(), "Enemies : 0");

    // Seven seconds later: the win.
    seconds(6.9f);
    EXPECT_FALSE(on(s().successpanel));
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 3);
    seconds(0.2f);
    EXPECT_TRUE(on(s().successpanel));
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 4);
    EXPECT_EQ(keys::Cash.read(prefs()), 1500);
    EXPECT_EQ(world.ads().interstitialCount(), 1);
    EXPECT_EQ(world.time().timeScale(), 1.0f);

    // The clock stopped at the last target; four seconds later the game freezes.
    seconds(4.0f);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    const std::string taken = s().timetaken->text();
    EXPECT_EQ(taken, "01:05");  // 65 s to the last target
    seconds(2.0f);
    EXPECT_EQ(s().timetaken->text(), taken);

    // Next: back to the menu, which is to open on the level selection.
    s().results->Next();
    frames(1);
    EXPECT_EQ(world.activeSceneName(), "mainmenu");
    EXPECT_TRUE(MainMenu::gameplayback);
    EXPECT_TRUE(TimeController::starttimer);
    EXPECT_EQ(keys::selectedlevel.read(prefs()), 3);
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 4);
    EXPECT_EQ(keys::Cash.read(prefs()), 1500);
    EXPECT_EQ(keys::Gun.read(prefs()), 1);
    EXPECT_EQ(world.audio().countPlayed("click"), 2);  // Startmission and Next
}

}  // namespace
}  // namespace mb::test
