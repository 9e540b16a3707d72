// The level selection: the repair of the unlocked levels, the lock marks and the pulse, the other
// mode, picking a level and the typing of its statement.
#include "MenuFixture.h"

#include <algorithm>
#include <cmath>

#include "platform/Tween.h"
#include "platform/UiRect.h"

namespace mb::test {
namespace {

class LevelSelectionTest : public MenuTest {
protected:
    static constexpr float kFine = 1.0f / 1024.0f;  // exact in binary; fine enough to see the pace

    // Runs fine frames until the statement label shows `text`; the game time then, or -1.
    float typedAt(const std::string& text, float limit) {
        while (world.time().time() < limit) {
            world.frame(kFine);
            if (s().missionhead->text() == text) return world.time().time();
        }
        return -1.0f;
    }
    void open() {
        load();
        frames(1);
        s().levelpanel->setActive(true);
    }
    bool pressable(int level) { return s().levelButtons[static_cast<std::size_t>(level - 1)]->getComponent<Button>()->interactable; }
    bool locked(int level) { return s().levelButtons[static_cast<std::size_t>(level - 1)]->transform().child(1)->gameObject().activeSelf(); }
    bool pulsing(int level) { return s().levelButtons[static_cast<std::size_t>(level - 1)]->getComponent<ScaleTweener>()->enabled(); }
};

TEST_F(LevelSelectionTest, FirstRunUnlocksLevelOneOnly) {
    open();
    EXPECT_EQ(keys::unlockedlevels.read(prefs()), 1);
    EXPECT_EQ(keys::selectedlevel.read(prefs()), 1);
    EXPECT_EQ(s().missiontext->text(), "MISSION 1");
    EXPECT_TRUE(pressable(1));
    EXPECT_FALSE(locked(1));
    for (int level = 2; level <= 12; ++level) {
        EXPECT_FALSE(pressable(level)) << level;
        EXPECT_TRUE(locked(level)) << level;
        EXPECT_FALSE(pulsing(level)) << level;
        EXPECT_EQ(s().levelButtons[static_cast<std::size_t>(level - 1)]->transform().localScale(), Vec3(0.8f, 0.8f, 0.8f));
    }
    EXPECT_TRUE(pulsing(1));
    EXPECT_TRUE(on(s().list));
}

TEST_F(LevelSelectionTest, StoredProgressOutOfRangeIsRepaired) {
    struct Case {
        std::int32_t stored, repaired;
    };
    for (Case c : {Case{0, 1}, Case{-3, 1}, Case{15, 12}, Case{1000000000, 12}, Case{7, 7}}) {
        SCOPED_TRACE(c.stored);
        keys::unlockedlevels.write(prefs(), c.stored);
        open();
        EXPECT_EQ(keys::unlockedlevels.read(prefs()), c.repaired);
        EXPECT_EQ(keys::selectedlevel.read(prefs()), c.repaired);
        EXPECT_EQ(s().levels->selectedlevel, c.repaired);
        EXPECT_EQ(s().missiontext->text(), "MISSION " + std::to_string(c.repaired));
        EXPECT_TRUE(pressable(c.repaired));
        if (c.repaired < 12) {
            EXPECT_FALSE(pressable(c.repaired + 1));
        }
    }
}

TEST_F(LevelSelectionTest, TheOtherModeOpensAtSixUnlockedLevels) {
    keys::unlockedlevels.write(prefs(), 5);
    open();
    EXPECT_FALSE(s().othermode->getComponent<Button>()->interactable);
    keys::unlockedlevels.write(prefs(), 6);
    open();
    EXPECT_TRUE(s().othermode->getComponent<Button>()->interactable);
}

TEST_F(LevelSelectionTest, PickingAnEarlierLevelMovesThePulseButNotTheLocksOrTheScroll) {
    keys::unlockedlevels.write(prefs(), 7);
    open();
    seconds(1.0f);  // the scroll has arrived
    EXPECT_FLOAT_EQ(s().content->transform().localPosition().x, -600.0f);

    s().levels->selected_level(2);
    EXPECT_EQ(keys::selectedlevel.read(prefs()), 2);
    EXPECT_EQ(s().missiontext->text(), "MISSION 2");
    EXPECT_TRUE(pulsing(2));
    EXPECT_FALSE(pulsing(7));
    for (int level = 1; level <= 7; ++level) EXPECT_TRUE(pressable(level)) << level;
    EXPECT_FALSE(pressable(8));
    seconds(1.0f);
    EXPECT_FLOAT_EQ(s().content->transform().localPosition().x, -600.0f);
    seconds(2.0f);
    EXPECT_EQ(s().missionhead->text(), "Statement 2");

    // Reopening returns to the highest unlocked level.
    s().levelpanel->setActive(false);
    s().levelpanel->setActive(true);
    EXPECT_EQ(keys::selectedlevel.read(prefs()), 7);
    EXPECT_TRUE(pulsing(7));
}

TEST_F(LevelSelectionTest, AFortyLetterStatementIsTypedInThreePointSevenSeconds) {
    source.data.statements = {std::string(40, 'x'), ""};
    open();
    s().levels->selected_level(1);  // restarts the run at a known moment
    world.audio().clearPlayed();
    const float picked = world.time().time();
    const float first = typedAt("x", picked + 1.0f) - picked;
    EXPECT_GE(first, 0.58f);
    EXPECT_LE(first, 0.58f + 2 * kFine);
    const float done = typedAt(std::string(40, 'x'), picked + 5.0f) - picked;
    EXPECT_GE(done, 3.7f);
    EXPECT_LE(done, 3.7f + 41 * kFine);  // each wait ends on the first frame at or after its end
    EXPECT_EQ(sounds("typing"), 40);
    seconds(1.0f);
    EXPECT_EQ(sounds("typing"), 40);

    // An empty statement types nothing.
    keys::unlockedlevels.write(prefs(), 2);
    s().levels->selected_level(2);
    world.audio().clearPlayed();
    seconds(1.0f);
    EXPECT_EQ(s().missionhead->text(), "");
    EXPECT_EQ(sounds("typing"), 0);
}

TEST_F(LevelSelectionTest, PickingDuringTypingClearsAtOnceAndStartsAgain) {
    source.data.statements = {"First statement", "Second"};
    keys::unlockedlevels.write(prefs(), 2);
    open();
    seconds(1.0f);
    EXPECT_FALSE(s().missionhead->text().empty());
    s().levels->selected_level(1);
    EXPECT_EQ(s().missionhead->text(), "");
    const float picked = world.time().time();
    const float first = typedAt("F", picked + 1.0f) - picked;
    EXPECT_GE(first, 0.58f);
    EXPECT_LE(first, 0.58f + 2 * kFine);
    seconds(2.0f);
    EXPECT_EQ(s().missionhead->text(), "First statement");  // one run only: no letters of the other
}

TEST_F(LevelSelectionTest, ChoosingAModeHidesThePanelAndPicksTheHighestLevel) {
    keys::unlockedlevels.write(prefs(), 4);
    open();
    s().levels->selected_level(1);
    s().levels->modeselected();
    EXPECT_FALSE(on(s().modes));
    EXPECT_EQ(keys::selectedlevel.read(prefs()), 4);
    EXPECT_TRUE(pulsing(4));
}

// A locked card says which level opens it and shakes, then rests where it was; nothing is picked.
TEST_F(LevelSelectionTest, ALockedCardPressedShakesSaysWhenItOpensAndSettles) {
    open();
    Text& note = world.createObject("Note").addComponent<Text>();
    s().levels->lockednote = &note;
    GameObject& card = *s().levelButtons[6];
    const Vec3 rest = card.transform().localPosition();
    s().levels->lockedlevel(7);
    EXPECT_EQ(note.text(), "Level 7 opens after level 6");
    EXPECT_EQ(keys::selectedlevel.read(prefs()), 1);
    float widest = 0.0f;
    for (int k = 0; k < 12; ++k) {
        frames(1);
        widest = std::max(widest, std::fabs(card.transform().localPosition().x - rest.x));
    }
    EXPECT_GT(widest, 2.0f);  // it moved
    EXPECT_LE(widest, levelselection::kShakeWidth);
    // Pressed again mid-shake, then the panel closed mid-shake: the card still rests in place.
    s().levels->lockedlevel(7);
    frames(3);
    s().levelpanel->setActive(false);
    s().levelpanel->setActive(true);
    seconds(1.0f);
    EXPECT_EQ(card.transform().localPosition(), rest);
}

// A drag left the list somewhere else: opening it again scrolls from the rest position, so the
// picked card comes into view; the other mode's note goes once the mode is open.
TEST_F(LevelSelectionTest, OpeningUndoesADragAndTheOpenModeLosesItsNote) {
    keys::unlockedlevels.write(prefs(), 6);
    load();
    frames(1);
    GameObject& note = world.createObject("Challenge note");  // after the load, which clears the world
    s().levels->othermodenote = &note;
    UiRect& content = s().content->getComponent<UiRect>() ? *s().content->getComponent<UiRect>()
                                                            : s().content->addComponent<UiRect>();
    content.anchoredPosition.x = -600.0f;  // dragged far along
    s().levelpanel->setActive(true);
    EXPECT_EQ(content.anchoredPosition.x, 0.0f);
    EXPECT_FALSE(note.activeSelf());
}

TEST_F(LevelSelectionTest, ShortSceneListsAreLoggedNotFollowed) {
    open();
    s().levels->lvlpos.clear();
    s().levels->headstatements.clear();
    s().levels->afterseason();
    s().levels->selected_level(1);
    seconds(1.0f);
    EXPECT_EQ(s().missionhead->text(), "");
    EXPECT_GE(world.log().errorCount(), 2u);
}

}  // namespace
}  // namespace mb::test
