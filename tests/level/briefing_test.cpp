// The mission briefing typed letter by letter.
#include "PlayFixture.h"

namespace mb::test {
namespace {

// Each test loads a level, steps frames by hand and compares the label text and the count of
// "typing" sounds with the pace of the routine.
class Briefing : public PlayTest {
protected:
    static constexpr float kFine = 1.0f / 1024.0f;  // exact in binary; fine enough to see the pace

    // Runs fine frames until the label shows `text`; the game time then, or -1 if not by `limit`.
    float typedAt(const std::string& text, float limit) {
        // The limit is absolute game time since the load, so a second call goes on from where the
        // first stopped; the -1 then fails the caller's lower bound.
        while (world.time().time() < limit) {
            world.frame(kFine);
            if (s().briefing->text() == text) return world.time().time();
        }
        return -1.0f;
    }
};

TEST_F(Briefing, ClearsTheLabelAndTypesAtHalfASecondPlusAStepPerLetter) {
    const std::string statement = source.data.statements[0];
    // The times below rest on this length: 0.5 + 25 * 0.08 = 2.5 s for the whole text.
    ASSERT_EQ(statement.size(), 25u);
    play(1);
    EXPECT_EQ(s().briefing->text(), "");

    const float first = typedAt("D", 1.0f);
    // The first letter needs two waits, 0.5 s and then 0.08 s, and each may overrun by up to one
    // frame, hence the two-frame allowance.
    EXPECT_GE(first, 0.58f);
    EXPECT_LE(first, 0.58f + 2 * kFine);

    const float done = typedAt(statement, 4.0f);
    EXPECT_GE(done, 2.5f);
    EXPECT_LE(done, 2.5f + 26 * kFine);  // each wait ends on the first frame at or after its end
    EXPECT_EQ(world.audio().countPlayed("typing"), 25);  // spaces and punctuation included
}

TEST_F(Briefing, AtSixtyFramesASecondEachLetterTakesWholeFrames) {
    play(1);
    frames(30, 1.0f / 60.0f);
    EXPECT_EQ(s().briefing->text(), "");
    // A step of 0.08 s is 4.8 frames at this rate, so the letter appears on the fifth.
    frames(5, 1.0f / 60.0f);
    EXPECT_EQ(s().briefing->text(), "D");
}

TEST_F(Briefing, GoesSilentForGoodOnceTheMissionStarts) {
    play(1);
    seconds(1.0f);
    const int sounds = world.audio().countPlayed("typing");
    EXPECT_GT(sounds, 0);
    s().results->Startmission();
    // No frame runs between these calls, so the typing can't advance while the briefing is back on
    // show.
    s().results->Mission();  // the briefing shown again
    s().results->Startmission();
    seconds(3.0f);
    EXPECT_EQ(world.audio().countPlayed("typing"), sounds);
    EXPECT_EQ(s().briefing->text(), source.data.statements[0]);  // typed on into the hidden panel
    EXPECT_FALSE(on(s().missionpanel));
}

TEST_F(Briefing, HoldsWhileTheBriefingIsShownAgainFrozen) {
    play(1);
    seconds(1.0f);
    s().results->Mission();
    const std::string typed = s().briefing->text();
    seconds(5.0f);
    EXPECT_EQ(s().briefing->text(), typed);
    s().results->Startmission();
    seconds(3.0f);
    EXPECT_EQ(s().briefing->text(), source.data.statements[0]);
}

TEST_F(Briefing, AnEmptyStatementLeavesTheLabelEmpty) {
    play(2);
    seconds(2.0f);
    EXPECT_EQ(s().briefing->text(), "");
    EXPECT_EQ(world.audio().countPlayed("typing"), 0);
    // No routine may be left waiting in the world, even when there is nothing to type.
    EXPECT_EQ(world.routines().size(), 0u);
}

TEST_F(Briefing, EachAppendStartsFromTheLabelsCurrentText) {
    play(3);
    // This runs 38 frames, 0.59375 s, which is just when "P" lands; the next letter is due six
    // frames later, exactly what the 0.1 s below runs.
    seconds(0.6f);
    s().briefing->setText("[P]");
    seconds(0.1f);
    EXPECT_EQ(s().briefing->text(), "[P]a");
}

TEST_F(Briefing, AStoredLevelWithoutStatementIsLoggedAndTypesNothing) {
    // Must come before the load, which copies the statements into the component; level 3 then
    // looks for index 2 in a list of one.
    source.data.statements.resize(1);
    play(3);
    seconds(1.0f);
    EXPECT_TRUE(world.log().contains("missions.bottomstatements: no entry 2"));
    EXPECT_EQ(s().briefing->text(), "");
}

struct Split {
    const char* statement;
    std::vector<std::string> letters;
    // Exceeds the number of letters when a character takes two units.
    int steps;
};

class BriefingLetters : public ::testing::TestWithParam<Split> {};

TEST_P(BriefingLetters, SplitsIntoWholeCharactersAtTheirTypingPace) {
    const Split c = GetParam();
    std::vector<std::string> texts;
    int steps = 0;
    for (const missions::Letter& l : missions::letters(c.statement)) {
        texts.push_back(l.text);
        steps += l.steps;
    }
    EXPECT_EQ(texts, c.letters);
    EXPECT_EQ(steps, c.steps);
}

// Bytes that form no whole UTF-8 character each become a letter of their own, at one step, so no
// input is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, BriefingLetters,
    ::testing::Values(Split{"Go!", {"G", "o", "!"}, 3},
                      Split{"", {}, 0},
                      Split{"Caf\xc3\xa9", {"C", "a", "f", "\xc3\xa9"}, 4},           // one unit
                      Split{"\xe2\x86\x92 A", {"\xe2\x86\x92", " ", "A"}, 3},           // one unit
                      Split{"\xf0\x9f\x9a\x9a!", {"\xf0\x9f\x9a\x9a", "!"}, 3},         // two units
                      Split{"a\xff" "b", {"a", "\xff", "b"}, 3},                         // a stray byte
                      Split{"\xe2\x86", {"\xe2", "\x86"}, 2}));                          // cut short

}  // namespace
}  // namespace mb::test
