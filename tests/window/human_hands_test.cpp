// The autopilot's human hands: late by the reaction time, no faster than a thumb, a little
// unsteady, the same for the same seed.
#include <gtest/gtest.h>

#include <cmath>

#include "play/HumanHands.h"

namespace mb {
namespace {

// Feeds HumanHands one input per simulated frame, sixty to the second, and compares the output
// with its own reaction, stickRate and lookRate. The hands remember earlier input, so apply has to
// be called once per frame and in order. Each test starts with new hands.
constexpr float kFrame = 1.0f / 60.0f;

TEST(HumanHands, ActReactionTimeLateAtAThumbsPace) {
    HumanHands hands;
    // Without noise the push can settle at exactly 1, which the timing below waits for.
    hands.noise = 0.0f;
    HandsInput push;
    push.move = {0.0f, 1.0f};
    float t = 0.0f, startedAt = -1.0f, fullAt = -1.0f;
    for (int i = 0; i < 120; ++i, t += kFrame) {
        HandsInput out = hands.apply(push, kFrame);
        if (startedAt < 0 && out.move.y > 0.0f) startedAt = t;
        if (fullAt < 0 && out.move.y >= 1.0f) fullAt = t;
    }
    EXPECT_NEAR(startedAt, hands.reaction, 1.5f * kFrame) << "nothing happens for the reaction time";
    EXPECT_NEAR(fullAt - startedAt, 1.0f / hands.stickRate, 2.0f * kFrame) << "a full push takes a quarter second";
    // Letting go is late too.
    HandsInput out = hands.apply({}, kFrame);
    // The release was given only this frame, so the old full push still comes out.
    EXPECT_FLOAT_EQ(out.move.y, 1.0f);
}

TEST(HumanHands, ATapIsPressedOnceLateAndAHoldIsHeld) {
    HumanHands hands;
    HandsInput tap;
    tap.jump = tap.tap = true;
    int taps = 0;
    for (int i = 0; i < 60; ++i) {
        HandsInput out = hands.apply(i == 0 ? tap : HandsInput{}, kFrame);
        if (out.tap) ++taps;
    }
    EXPECT_EQ(taps, 1);
    // The 60 frames before this outlast the delay, so nothing of the tap is left to be counted as
    // holding.
    HandsInput brake;
    brake.jump = true;
    int held = 0;
    for (int i = 0; i < 60; ++i) held += hands.apply(brake, kFrame).jump ? 1 : 0;
    // The first 18 frames, 0.3 seconds, pass before the press arrives, which leaves 42 of the 60.
    EXPECT_NEAR(held, 60 - 18, 1) << "held from the reaction time on";
}

TEST(HumanHands, TheWobbleIsSmallSeededAndOnlyWhileThePushLasts) {
    auto run = [](std::uint64_t seed) {
        HumanHands hands(seed);
        HandsInput half;
        half.move = {0.5f, 0.5f};
        std::vector<float> xs;
        for (int i = 0; i < 600; ++i) xs.push_back(hands.apply(half, kFrame).move.x);
        return xs;
    };
    std::vector<float> a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    float worst = 0.0f;
    // The first second is left out because the delay and the climb to 0.5 would count as wobble.
    for (std::size_t i = 60; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - 0.5f));
    EXPECT_GT(worst, 0.0f);
    EXPECT_LT(worst, 0.25f);
    HumanHands still(3);
    for (int i = 0; i < 120; ++i) EXPECT_EQ(still.apply({}, kFrame).move, (Axis2{})) << "a thumb at rest stays";
}

TEST(HumanHands, TheCameraTurnsNoFasterThanAHand) {
    HumanHands hands;
    HandsInput swing;
    swing.look = {30.0f, 0.0f};  // degrees this frame
    HandsInput out;
    // Half a second outlasts the delay, so the last output shows the limit and not the wait.
    for (int i = 0; i < 30; ++i) out = hands.apply(swing, kFrame);
    EXPECT_NEAR(out.look.x, hands.lookRate * kFrame, 1e-4f);
}

}  // namespace
}  // namespace mb
