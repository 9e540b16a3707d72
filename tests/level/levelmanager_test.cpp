// Level set-up, the target count and the two result flows it starts.
#include "PlayFixture.h"

namespace mb::test {
namespace {

using LevelSetUp = PlayTest;

TEST_F(LevelSetUp, SetsTheLevelUpFromTheStoredChoices) {
    // A static, so it outlives a scene; a value other than 3000 proves that set-up writes it.
    DamageManager::playerHP = 12;  // what the previous level left
    play(2);

    EXPECT_EQ(levelmanager::instance.get(), s().lm.get());
    EXPECT_EQ(DamageManager::playerHP, 3000);
    EXPECT_EQ(s().lm->selectedlevel, 2);
    // Level 2 of the fixture has no targets, level 1 has three and level 3 has two; the count
    // tests below rely on these numbers.
    EXPECT_EQ(s().lm->remaintargets, 0);
    EXPECT_FALSE(on(s().levels[0]));
    EXPECT_TRUE(on(s().levels[1]));
    EXPECT_FALSE(on(s().levels[2]));

    Transform& robot = s().players[0]->transform();
    EXPECT_EQ(robot.localPosition(), (Vec3{10, 0, 5}));
    // Rotations are compared by the angle between them, which tolerates rounding in the quaternion
    // components.
    EXPECT_LT(angleBetween(robot.localRotation(), s().markers[1]->transform().localRotation()), 1e-3f);
    EXPECT_EQ(s().map->target(), &robot);
}

TEST_F(LevelSetUp, StartsAsTheRobotWhateverTheSceneDataHadActive) {
    // The scene data starts with the other forms active, so set-up has to hide them and not merely
    // show the robot.
    source.data.othersActive = true;
    play(1);
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        bool robot = form == 0;
        EXPECT_EQ(on(s().players[form]), robot);
        EXPECT_EQ(on(s().controls[form]), robot);
        EXPECT_EQ(on(s().cameras[form]), robot);
    }
}

TEST_F(LevelSetUp, CopiesTheEnvironmentAtTheManagersPose) {
    play(1);
    std::vector<GameObject*> copies;
    // The copy keeps the template's name, so the template is excluded by address; what remains
    // must be exactly one object.
    for (GameObject* r : world.roots())
        if (r->name() == "envTemplate" && r != s().envTemplate.get()) copies.push_back(r);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->transform().parent(), nullptr);
    EXPECT_EQ(copies[0]->transform().position(), s().manager->transform().position());
    EXPECT_LT(angleBetween(copies[0]->transform().rotation(), s().manager->transform().rotation()), 1e-3f);
    // The template's child must come along with the copy.
    EXPECT_EQ(copies[0]->transform().childCount(), 1u);
    EXPECT_TRUE(copies[0]->activeInHierarchy());  // the template itself stays hidden
    EXPECT_FALSE(s().envTemplate->activeSelf());
}

struct VariantCase {
    int gun;
    // Compared with each set index from 0 to 2 below, so -1 matches none and requires every set to
    // be hidden.
    int colourSet;  // -1: none shown
};

class VariantDress : public PlayTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantDress, GivesTheBeastItsMaterialAndShowsOneColourSet) {
    const VariantCase c = GetParam();
    play(1, c.gun);
    EXPECT_EQ(s().lm->selectedgun, c.gun);
    if (c.colourSet >= 0) {
        EXPECT_EQ(s().dinomesh->material, s().materials[static_cast<std::size_t>(c.gun)]);
    } else {
        // Variants 3 and -1 lie outside the three materials: the mesh keeps its material, counted
        // as zero changes, and the log names the list.
        EXPECT_EQ(s().dinomesh->materialChangeCount(), 0);
        EXPECT_TRUE(world.log().contains("levelmanager.dinomat: no entry"));
    }
    for (int v = 0; v < 3; ++v)
        for (const Ref<GameObject>& o : s().colours[v]) EXPECT_EQ(o->activeSelf(), v == c.colourSet) << v;
    EXPECT_EQ(s().lm->remaintargets, 3);  // the rest of the set-up runs in every case
    EXPECT_TRUE(on(s().levels[0]));
}

INSTANTIATE_TEST_SUITE_P(Variants, VariantDress,
                         ::testing::Values(VariantCase{0, 0}, VariantCase{1, 1}, VariantCase{2, 2},
                                           VariantCase{3, -1}, VariantCase{-1, -1}));

TEST_F(LevelSetUp, LeavesTheOtherColourSetsAsTheSceneDataHasThem) {
    PlayScene& sc = source.scene;
    keys::Gun.write(prefs(), 1);
    keys::selectedlevel.write(prefs(), 1);
    {
        // Built by hand instead of through play, because the first colour set has to be switched
        // on after the objects exist but before the manager starts.
        World::BuildScope scope(world);
        sc.build(world, source.data);
        sc.colours[0][0]->setActive(true);
    }
    world.runPendingStarts();
    // Set-up shows the chosen set 1 and does not hide the others, so the object switched on in set
    // 0 remains visible.
    EXPECT_TRUE(sc.colours[0][0]->activeSelf());
    EXPECT_TRUE(sc.colours[1][0]->activeSelf());
    EXPECT_TRUE(sc.colours[1][1]->activeSelf());
    EXPECT_FALSE(sc.colours[2][0]->activeSelf());
}

// The reader is created first, so scene order alone would start it before the manager. The
// negative execution order is what puts the manager ahead, and a reader that depends on the full
// health needs that.
TEST_F(LevelSetUp, RunsBeforeTheOtherStartsSoHealthComponentsReadTheFullHealth) {
    EXPECT_LT(typeInfoOf<levelmanager>().executionOrder, 0);
    struct HealthReader : Component {
        // -1 distinguishes a start that did not run from one that read the health.
        std::int32_t seen = -1;
        void start() override { seen = DamageManager::playerHP; }
    };
    GameObject* reader = nullptr;
    {
        World::BuildScope scope(world);
        reader = &world.createObject("health");
        reader->addComponent<HealthReader>();
        source.scene.build(world, source.data);  // the level manager comes later in scene order
    }
    world.runPendingStarts();
    EXPECT_EQ(reader->getComponent<HealthReader>()->seen, 3000);
}

// A fresh store (nothing stored: 0), a negative value or a level the scene does not have plays
// level 1 instead of stopping the set-up in the first frame.
TEST_F(LevelSetUp, AStoredLevelOutsideTheLevelsPlaysLevelOne) {
    // The fixture has three levels, so 0 and -3 lie below the range and 4 and 1000 above it.
    for (int stored : {0, -3, 4, 1000}) {
        SCOPED_TRACE(stored);
        play(stored);
        EXPECT_EQ(s().lm->selectedlevel, 1);
        EXPECT_TRUE(on(s().levels[0]));
        EXPECT_FALSE(on(s().levels[1]) || on(s().levels[2]));
        // This is the start marker of level 1; the marker is chosen by the corrected level, not by
        // the stored one.
        EXPECT_EQ(s().players[0]->transform().localPosition(), (Vec3{1, 0, 2}));
        EXPECT_EQ(s().lm->remaintargets, 3);
        for (const Log::Line& l : world.log().lines()) EXPECT_NE(l.level, Log::Level::Error) << l.text;
        frames(2);  // the game keeps running
        EXPECT_EQ(s().enemies->text(), "Enemies : 3");
    }
}

// ---- the target count ---------------------------------------------------------------------

using TargetCount = PlayTest;

TEST_F(TargetCount, LabelShowsTheRemainingCountEveryFrame) {
    play(1);
    frames(1);
    EXPECT_EQ(s().enemies->text(), "Enemies : 3");
    s().lm->countfunt();
    // The label is rewritten during a frame, so a report shows up in it after the next frame and
    // not inside countfunt.
    frames(1);
    EXPECT_EQ(s().enemies->text(), "Enemies : 2");
}

TEST_F(TargetCount, TheLastTargetHidesTheControlsAtOnceAndWinsSevenSecondsLater) {
    // Level 1 is also the highest unlocked one, so winning it must raise the stored value to 2.
    keys::unlockedlevels.write(prefs(), 1);
    keys::Cash.write(prefs(), 250);
    play(1);
    frames(1);
    s().lm->countfunt();
    s().lm->countfunt();
    // Two of three targets are reported, so the controls must still be there; the third report
    // hides them within the call.
    EXPECT_TRUE(on(s().gameplaycontrols));
    s().lm->countfunt();
    EXPECT_FALSE(on(s().gameplaycontrols));
    frames(1);
    EXPECT_EQ(s().enemies->text(), "Enemies : 0");

    // Still before the 7 s mark, so nothing may be paid yet; after the next 0.2 s the win adds
    // 1000 to the 250 stored.
    seconds(6.9f);
    EXPECT_FALSE(on(s().successpanel));
    EXPECT_EQ(keys::Cash.read(prefs()), 250);
    seconds(0.2f);
    EXPECT_TRUE(on(s().successpanel));
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 2);
    EXPECT_EQ(keys::Cash.read(prefs()), 1250);
    EXPECT_EQ(world.ads().interstitialCount(), 1);
    EXPECT_EQ(world.time().timeScale(), 1.0f);

    // The freeze comes 4 s after the success, at about 11 s: 7.1 + 3.8 = 10.9 s is before it and
    // 11.1 s after.
    seconds(3.8f);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    seconds(0.2f);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
}

// The count is not held at zero, and a report that leaves it at zero or below schedules a success
// of its own. With reports at 0 s and 2 s, the wins come at 7 s and 9 s.
TEST_F(TargetCount, AFourthReportOnAThreeTargetLevelRunsASecondSuccess) {
    keys::unlockedlevels.write(prefs(), 1);
    play(1);
    for (int i = 0; i < 3; ++i) s().lm->countfunt();
    seconds(2.0f);
    s().lm->countfunt();
    frames(1);
    EXPECT_EQ(s().enemies->text(), "Enemies : -1");

    seconds(5.1f);  // the first success
    EXPECT_EQ(keys::Cash.read(prefs()), 1000);
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 2);
    seconds(2.0f);  // the second, 7 s after the fourth report
    EXPECT_EQ(keys::Cash.read(prefs()), 2000);
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 2);  // level 1 is now below the unlocked level 2
    EXPECT_EQ(world.ads().interstitialCount(), 2);
}

// The win is triggered by a report, not by the count being zero, so a level that starts at 0 does
// not win by itself. The first report takes it to -1, which is enough.
TEST_F(TargetCount, ALevelWithoutTargetsWaitsForItsFirstReport) {
    play(2);
    seconds(20.0f);
    EXPECT_EQ(s().enemies->text(), "Enemies : 0");
    EXPECT_FALSE(on(s().successpanel));
    EXPECT_TRUE(on(s().gameplaycontrols));

    s().lm->countfunt();
    EXPECT_FALSE(on(s().gameplaycontrols));
    seconds(7.1f);
    EXPECT_EQ(s().enemies->text(), "Enemies : -1");
    EXPECT_TRUE(on(s().successpanel));
}

// The pending success runs on scaled time: 3 s before the pause and 3.9 s after it make 6.9 s,
// still short of 7; the 10 s in between do not count.
TEST_F(TargetCount, APauseHoldsAPendingSuccess) {
    play(3);
    s().lm->countfunt();
    s().lm->countfunt();
    seconds(3.0f);
    s().results->Paused();
    seconds(10.0f);
    s().results->Resume();
    seconds(3.9f);
    EXPECT_FALSE(on(s().successpanel));
    seconds(0.2f);
    EXPECT_TRUE(on(s().successpanel));
}

// ---- failures -----------------------------------------------------------------------------

using Failure = PlayTest;

// failcall defers the flow, so the panel is absent right after the call and present after one
// frame. Unlike the last target report, a failure leaves the controls up and the count unchanged.
TEST_F(Failure, RunsAtTheNextProcessingNotInsideTheCaller) {
    play(1);
    s().lm->failcall();
    EXPECT_FALSE(on(s().failpanel));
    frames(1);
    EXPECT_TRUE(on(s().failpanel));
    EXPECT_TRUE(on(s().gameplaycontrols));
    EXPECT_EQ(s().lm->remaintargets, 3);
}

// Two calls queue two runs instead of merging into one, which the two ads show; the delayed freeze
// is then still pending.
TEST_F(Failure, TwoFailuresInOneFrameRunTheFlowTwice) {
    play(1);
    s().lm->failcall();
    s().lm->failcall();
    frames(1);
    EXPECT_EQ(world.ads().interstitialCount(), 2);
    EXPECT_TRUE(s().results->isInvoking("delays"));
}

// Neither flow cancels the other. The success is due at 7 s and the failure comes at 2 s, so its
// freeze at about 6 s stops the clock with the success still waiting.
TEST_F(Failure, AFailureDuringAPendingSuccessRunsBothFlows) {
    keys::unlockedlevels.write(prefs(), 3);
    play(3);
    s().lm->countfunt();
    s().lm->countfunt();
    seconds(2.0f);
    s().lm->failcall();
    frames(1);
    EXPECT_TRUE(on(s().failpanel));
    EXPECT_FALSE(on(s().successpanel));
    seconds(4.1f);  // the failure's freeze is 4 s after it, before the success is due
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_FALSE(on(s().successpanel));
    // Scaled time stands still from the freeze on, so the test restarts it by hand; one more
    // second then carries it from about 6 s to the success.
    world.time().setTimeScale(1.0f);
    seconds(1.0f);
    EXPECT_TRUE(on(s().successpanel));
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 4);
    // One ad from the failure and one from the success.
    EXPECT_EQ(world.ads().interstitialCount(), 2);
}

TEST_F(Failure, AReportWithoutResultComponentIsLoggedNotACrash) {
    play(1);
    // Removes the component both flows end in. The 7.5 s below go past the delayed success, so the
    // failure and the win each meet its absence.
    world.destroy(*s().results);
    frames(1);
    s().lm->failcall();
    for (int i = 0; i < 3; ++i) s().lm->countfunt();
    seconds(7.5f);
    EXPECT_TRUE(world.log().contains("no mygamemanager"));
    EXPECT_FALSE(on(s().failpanel));
    EXPECT_FALSE(on(s().successpanel));
}

}  // namespace
}  // namespace mb::test
