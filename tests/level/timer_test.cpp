// The level timer: counting, its two labels and the time-out.
#include "PlayFixture.h"

namespace mb::test {
namespace {

struct Shown {
    float seconds;
    const char* text;
};

// Each table row runs as its own test, and format() is called without a scene or a running clock.
class TimerText : public ::testing::TestWithParam<Shown> {};

// The rows pin that format() cuts fractions instead of rounding (59.99 gives 00:59), puts one 0 in
// front of the minutes whatever their length, so 600 s reads 010:00, and shows no minus sign for
// -0.3.
TEST_P(TimerText, PutsAZeroBeforeTheMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(TimeController::format(GetParam().seconds), GetParam().text);
}

// The last row sits at the limit of float: 2147483647.0f is stored as 2147483648, and its
// sixtieth, 35791394.13, becomes 35791396 because floats of that size are 4 apart, while 07 is
// 2147483647 % 60. Whole-number division would give 35791394 minutes, so a change of arithmetic
// shows up here.
INSTANTIATE_TEST_SUITE_P(Table, TimerText,
                         ::testing::Values(Shown{125.7f, "02:05"}, Shown{59.99f, "00:59"}, Shown{0.4f, "00:00"},
                                           Shown{600.0f, "010:00"}, Shown{754.0f, "012:34"},
                                           Shown{90.0f, "01:30"}, Shown{-0.3f, "00:00"},
                                           Shown{2147483647.0f, "035791396:07"}));

using Timer = PlayTest;

// Without Startmission() the five seconds cost nothing and neither label is written, so both still
// hold the text the scene was built with.
TEST_F(Timer, WaitsForTheMissionStart) {
    play(1);
    seconds(5.0f);
    EXPECT_EQ(s().timer->timeToCompleteLevel, 90.0f);
    EXPECT_EQ(s().timeTM->text(), "placeholder");
    EXPECT_EQ(s().timetaken->text(), "placeholder");
}

TEST_F(Timer, CountsFromTheStartOfTheMission) {
    play(1);
    s().results->Startmission();
    frames(1);
    // One step below 90 s would already format as 01:29, so 01:30 means the label carries the time
    // from before this frame's step. That is also why 30 s more gives exactly 01:00.
    EXPECT_EQ(s().timeTM->text(), "01:30");
    EXPECT_EQ(s().timetaken->text(), "00:00");
    seconds(30.0f);
    EXPECT_EQ(s().timeTM->text(), "01:00");
    EXPECT_EQ(s().timetaken->text(), "00:30");
}

// The time-out needs a remaining time strictly below zero: with 2 s allowed, the clock reaches 0
// after two seconds and the level still runs, and one further step fails it.
TEST_F(Timer, TimesOutInTheFirstFrameBelowZeroAndFailsTheLevel) {
    source.data.allowances = {2, 0, 180};
    play(1);
    s().results->Startmission();
    seconds(1.0f);
    EXPECT_EQ(s().timeTM->text(), "00:01");
    seconds(1.0f);  // the remaining time is exactly 0 now
    EXPECT_EQ(s().timer->timeToCompleteLevel, 0.0f);
    EXPECT_EQ(s().timeTM->text(), "00:00");
    EXPECT_TRUE(TimeController::starttimer);
    EXPECT_FALSE(on(s().failpanel));

    frames(1);
    EXPECT_LT(s().timer->timeToCompleteLevel, 0.0f);
    EXPECT_FALSE(TimeController::starttimer);
    EXPECT_TRUE(on(s().failpanel));
    EXPECT_FALSE(on(s().timeuppanel));
    EXPECT_EQ(s().timetaken->text(), "00:02");
    EXPECT_FLOAT_EQ(s().timer->timetaken, 2.0f + kStep);

    // The change count, unlike the text, would also reveal a label rewritten with the same 00:00,
    // so it proves that the stopped clock leaves the label alone.
    const int changes = s().timeTM->changeCount();
    seconds(2.0f);
    EXPECT_EQ(s().timeTM->changeCount(), changes);
    EXPECT_EQ(s().timeTM->text(), "00:00");
    EXPECT_EQ(world.ads().interstitialCount(), 1);
}

// Starting from 0, the first step already takes the remaining time below zero, so no special case
// for a zero allowance is expected.
TEST_F(Timer, AnAllowanceOfZeroTimesOutInTheFirstCountingFrame) {
    play(2);
    s().results->Startmission();
    frames(1);
    EXPECT_EQ(s().timeTM->text(), "00:00");
    EXPECT_EQ(s().timetaken->text(), "00:00");
    EXPECT_FALSE(TimeController::starttimer);
    EXPECT_TRUE(on(s().failpanel));
}

TEST_F(Timer, StandsStillWhilePaused) {
    play(1);
    s().results->Startmission();
    seconds(10.0f);
    const std::string left = s().timeTM->text();
    const std::string taken = s().timetaken->text();
    s().results->Paused();
    // 200 s is well beyond the roughly 80 s left, so a clock that ran on during the pause would
    // fail the level. The flag staying on shows that pausing does not go through `starttimer`.
    seconds(200.0f);
    EXPECT_EQ(s().timeTM->text(), left);
    EXPECT_EQ(s().timetaken->text(), taken);
    EXPECT_TRUE(TimeController::starttimer);
    EXPECT_FALSE(on(s().failpanel));
}

// The last target done with a few seconds left: the clock stops there, the time can't run out
// behind the success panel, and the win stays a win.
TEST_F(Timer, StopsForGoodAtTheLastTargetSoAWonLevelStaysWon) {
    source.data.allowances = {5, 0, 180};
    play(1);
    s().results->Startmission();
    seconds(1.0f);
    for (int i = 0; i < 3; ++i) s().lm->countfunt();
    const float left = s().timer->timeToCompleteLevel;
    EXPECT_NEAR(left, 4.0f, 0.05f);
    // This wait is longer than the 4 s left, so a clock still running would bring up the failure
    // panel before the win is shown.
    seconds(7.5f);
    EXPECT_TRUE(on(s().successpanel));
    EXPECT_FALSE(on(s().failpanel));
    EXPECT_EQ(s().timer->timeToCompleteLevel, left);
    seconds(4.5f);  // the freeze
    EXPECT_FALSE(on(s().failpanel));
    EXPECT_TRUE(TimeController::starttimer);
}

TEST_F(Timer, StopsForGoodWhenTheLevelFails) {
    play(1);
    s().results->Startmission();
    seconds(10.0f);
    // The failure is reported directly with about 80 s left, so the stop tested here does not come
    // from a time-out.
    s().lm->failcall();
    const float left = s().timer->timeToCompleteLevel;
    const std::string shown = s().timeTM->text();
    seconds(3.0f);  // the failure flow runs on for 4 s before the freeze
    EXPECT_EQ(s().timer->timeToCompleteLevel, left);
    EXPECT_EQ(s().timeTM->text(), shown);
    s().results->Startmission();  // even a start from the briefing again
    seconds(1.0f);
    EXPECT_EQ(s().timer->timeToCompleteLevel, left);
}

// `starttimer` stays on from the level before (Next, Home, Restart), but a play scene's clock waits
// for its own Start: the briefing costs no time.
TEST_F(Timer, TheNextPlaySceneCountsOnlyAfterItsOwnStart) {
    play(1);
    s().results->Startmission();
    seconds(1.0f);
    s().results->Next();
    frames(1);
    play(3);
    // If the flag carried over were enough to count, these 20 s would leave 160 s and a rewritten
    // label.
    seconds(20.0f);
    EXPECT_TRUE(TimeController::starttimer);
    EXPECT_EQ(s().timer->timeToCompleteLevel, 180.0f);
    EXPECT_EQ(s().timeTM->text(), "placeholder");
    s().results->Startmission();
    frames(1);
    EXPECT_EQ(s().timeTM->text(), "03:00");
    seconds(10.0f);
    EXPECT_EQ(s().timeTM->text(), "02:50");
}

TEST_F(Timer, ASecondStartAfterTheTimeOutDoesNotReportItAgain) {
    play(2);
    s().results->Startmission();
    frames(1);
    ASSERT_FALSE(TimeController::starttimer);
    // The remaining time is already below zero here, so a clock that counted again would report a
    // second failure and show a second interstitial.
    const float left = s().timer->timeToCompleteLevel;
    s().results->Startmission();
    frames(2);
    EXPECT_TRUE(TimeController::starttimer);  // the flag keeps its rule; the clock stays stopped
    EXPECT_EQ(s().timer->timeToCompleteLevel, left);
    EXPECT_EQ(world.ads().interstitialCount(), 1);
}

TEST_F(Timer, AStoredLevelWithoutAllowanceIsLoggedOnce) {
    // Level 3 needs the third entry and the list has one. Ten frames follow the start, so a
    // message logged per frame would be counted ten times.
    source.data.allowances = {90};
    play(3);
    s().results->Startmission();
    frames(10);
    std::size_t lines = 0;
    for (const Log::Line& l : world.log().lines())
        if (l.text.find("TimeController.timeToCompleteLevels") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace mb::test
