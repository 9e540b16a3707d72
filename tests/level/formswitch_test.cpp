// The player's form changes through the transition objects.
#include <cmath>

#include "PlayFixture.h"

namespace mb::test {
namespace {

struct Change {
    const char* name;
    // A pointer to member lets one test body drive all four operations, called on the level
    // manager as (manager->*op)().
    void (levelmanager::*op)();
    // from and to index players, controls and cameras alike (0 robot, 1 tiger, 2 car), while trans
    // indexes the transition objects, which have one entry per direction.
    int from, to, trans;
    // Added to the y of the form being left when the entered form is placed: from y 2 the car is
    // put at 4, and the robot at 0.2.
    float raise;
};

const Change kChanges[] = {
    {"RobotoTiger", &levelmanager::RobotoTiger, 0, 1, 0, 0.0f},
    {"TigertoRobot", &levelmanager::TigertoRobot, 1, 0, 1, 0.0f},
    {"RobotoCar", &levelmanager::RobotoCar, 0, 2, 2, 2.0f},
    {"CartoRobot", &levelmanager::CartoRobot, 2, 0, 3, -1.8f},
};

void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class FormChange : public PlayTest, public ::testing::WithParamInterface<Change> {
protected:
    // Shows `form` alone, as a finished change would have, at a pose of its own.
    void showOnly(int form, Vec3 position, Vec3 angles) {
        // Player, controls and camera of a form are switched together, because the operation under
        // test must be seen to hide all three.
        for (int k = 0; k < 3; ++k) {
            s().players[k]->setActive(k == form);
            s().controls[k]->setActive(k == form);
            s().cameras[k]->setActive(k == form);
        }
        s().players[form]->transform().setLocalPosition(position);
        s().players[form]->transform().setLocalEulerAngles(angles);
        // The minimap has to follow the form being left beforehand, or the later check that
        // completion retargets it would prove nothing.
        s().map->setTarget(&s().players[form]->transform());
    }
};

TEST_P(FormChange, HidesTheFormShowsTheTransitionAndCompletesThreeSecondsLater) {
    const Change c = GetParam();
    // Set-up activates the robot form itself, so showOnly must come after it or its choice of form
    // would be undone.
    play(1);
    const Vec3 pose{10, 2, 5};
    showOnly(c.from, pose, {0, 30, 0});
    const Quat rotation = s().players[c.from]->transform().localRotation();

    (s().lm.get()->*c.op)();

    GameObject& trans = *s().trans[c.trans];
    GameObject& entered = *s().players[c.to];
    EXPECT_FALSE(on(s().players[c.from]));
    EXPECT_FALSE(on(s().controls[c.from]));
    EXPECT_FALSE(on(s().cameras[c.from]));
    EXPECT_TRUE(trans.activeSelf());
    EXPECT_EQ(trans.transform().localPosition(), pose);
    EXPECT_LT(angleBetween(trans.transform().localRotation(), rotation), 1e-3f);
    // The entered form gets its pose while it is still hidden, so it is already in place when
    // completion shows it.
    EXPECT_FALSE(entered.activeSelf());
    EXPECT_FLOAT_EQ(entered.transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(entered.transform().localPosition().y, 2.0f + c.raise);
    EXPECT_FLOAT_EQ(entered.transform().localPosition().z, 5.0f);
    EXPECT_LT(angleBetween(entered.transform().localRotation(), rotation), 1e-3f);
    EXPECT_EQ(s().map->target(), &s().players[c.from]->transform());

    // 2.9 s ends just short of the three-second completion; the 0.2 s below brings the total to
    // 3.1 s, just past it.
    seconds(2.9f);
    EXPECT_FALSE(entered.activeSelf());
    EXPECT_TRUE(trans.activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(entered.activeSelf());
    EXPECT_TRUE(on(s().controls[c.to]));
    EXPECT_TRUE(on(s().cameras[c.to]));
    EXPECT_FALSE(trans.activeSelf());
    EXPECT_EQ(s().map->target(), &entered.transform());
    for (int k = 0; k < 3; ++k) {
        if (k == c.to) continue;
        EXPECT_FALSE(on(s().players[k])) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(AllFour, FormChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

using FormRoundTrip = PlayTest;

// The two height changes do not cancel out: 0 + 2 = 2 for the car, then 2 - 1.8 = 0.2 for the
// robot, with a tolerance for float rounding.
TEST_F(FormRoundTrip, RobotToCarAndBackLeavesTheRobotAFifthHigher) {
    play(2);  // the robot starts at (10, 0, 5)
    s().lm->RobotoCar();
    EXPECT_EQ(s().trans[2]->transform().localPosition(), (Vec3{10, 0, 5}));
    EXPECT_EQ(s().players[2]->transform().localPosition(), (Vec3{10, 2, 5}));
    seconds(3.1f);
    s().lm->CartoRobot();
    EXPECT_EQ(s().trans[3]->transform().localPosition(), (Vec3{10, 2, 5}));
    seconds(3.1f);
    EXPECT_TRUE(on(s().players[0]));
    EXPECT_NEAR(s().players[0]->transform().localPosition().y, 0.2f, 1e-6f);
}

// The completion is timed on scaled time, so the 10 s at scale 0 add nothing: 1.0 + 1.9 = 2.9 s is
// still too early, and 0.2 s more completes it.
TEST_F(FormRoundTrip, APauseDuringATransitionDelaysItsEndByThePause) {
    play(1);
    s().lm->RobotoTiger();
    seconds(1.0f);
    s().results->Paused();
    seconds(10.0f);
    EXPECT_FALSE(on(s().players[1]));
    s().results->Resume();
    seconds(1.9f);
    EXPECT_FALSE(on(s().players[1]));
    EXPECT_TRUE(on(s().trans[0]));
    seconds(0.2f);
    EXPECT_TRUE(on(s().players[1]));
}

TEST_F(FormRoundTrip, ASecondChangeDuringATransitionCompletesOnItsOwnTime) {
    play(1);
    s().lm->RobotoTiger();
    seconds(1.0f);
    s().lm->RobotoCar();  // from the stale robot pose; both completions come
    // The tiger is due at 3 s and the car at 1 + 3 = 4 s, so at 3.1 s one has arrived and at 4.1 s
    // both. Neither completion hides the other's form, and the map follows the later one.
    seconds(2.1f);
    EXPECT_TRUE(on(s().players[1]));
    EXPECT_FALSE(on(s().players[2]));
    seconds(1.0f);
    EXPECT_TRUE(on(s().players[1]));
    EXPECT_TRUE(on(s().players[2]));
    EXPECT_EQ(s().map->target(), &s().players[2]->transform());
}

TEST_F(FormRoundTrip, AMissingTransitionObjectIsLoggedAndTheChangeStopsThere) {
    source.data.othersActive = false;
    play(1);
    // Entries 0 and 1 remain, while RobotoCar needs entry 2. The robot is hidden before that
    // lookup, so it stays hidden when the change stops.
    s().lm->Trans.resize(2);
    s().lm->RobotoCar();
    EXPECT_TRUE(world.log().contains("levelmanager.Trans: no entry 2"));
    EXPECT_FALSE(on(s().players[0]));
    EXPECT_FALSE(s().lm->isInvoking("rc"));
    // Runs past the three-second mark, where a completion would have come due.
    seconds(4.0f);
}

}  // namespace
}  // namespace mb::test
