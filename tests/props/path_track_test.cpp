// The line a path mover follows: lengths, wrapping, rounded corners and bad points.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/PathTrack.h"

namespace mb {
namespace {

// Distances outside an open line are held at its ends: 25 on a line of length 10 gives the last
// point, -5 the first. A loop carries on round instead.
TEST(PathTrack, AnOpenLineEndsAndALoopWraps) {
    std::string why;
    auto open = PathTrack::build({{0, 0, 0}, {0, 0, 10}}, false, 4.0f, why);
    ASSERT_TRUE(open) << why;
    EXPECT_FLOAT_EQ(open->length(), 10.0f);
    std::size_t cursor = 0;
    EXPECT_EQ(open->at(25.0f, cursor).position, (Vec3{0, 0, 10}));
    EXPECT_EQ(open->at(-5.0f, cursor).position, (Vec3{0, 0, 0}));

    // The 0 here leaves the corners sharp, so the square measures four sides of 10 and the
    // distances below can be worked out by hand.
    auto loop = PathTrack::build({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, 0.0f, why);
    ASSERT_TRUE(loop) << why;
    EXPECT_NEAR(loop->length(), 40.0f, 1e-3f);
    // 45 wraps to 5, half way along the first side. The cursor still holds what the open line's
    // lookups left in it.
    PathTrack::Sample s = loop->at(45.0f, cursor);
    EXPECT_NEAR(distance(s.position, Vec3{5, 0, 0}), 0.0f, 1e-3f);
    EXPECT_EQ(s.segment, 0);
    // 35 falls on the fourth side, from the last point back to the first, which counts as a
    // segment of its own.
    EXPECT_EQ(loop->at(35.0f, cursor).segment, 3) << "the way back to the first point";
}

TEST(PathTrack, CornersAreRoundedAndTheHeadingTurnsSmoothly) {
    std::string why;
    auto t = PathTrack::build({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}}, false, 4.0f, why);
    ASSERT_TRUE(t) << why;
    EXPECT_LT(t->length(), 40.0f) << "the rounded corner is shorter than the sharp one";
    std::size_t cursor = 0;
    float closest = 1e9f;
    Vec3 last = t->at(0.0f, cursor).direction;
    float biggestTurn = 0.0f;
    // Adding 0.1 over and over rarely lands on the exact length, so the heading at the very end is
    // checked on its own after the loop.
    for (float d = 0.0f; d <= t->length(); d += 0.1f) {
        PathTrack::Sample s = t->at(d, cursor);
        closest = std::min(closest, distance(s.position, Vec3{0, 0, 20}));
        EXPECT_NEAR(s.direction.length(), 1.0f, 1e-4f);
        // Rounding can push the dot product of two unit vectors just past 1. Without the clamp
        // acos would give NaN, and std::max would then keep the old value and hide that step.
        biggestTurn = std::max(biggestTurn, std::acos(std::clamp(dot(last, s.direction), -1.0f, 1.0f)) * kRadToDeg);
        last = s.direction;
    }
    EXPECT_GT(closest, 1.0f) << "the line keeps off the corner point";
    // For scale, a circular arc of radius 4 turns 0.1 / 4 rad, about 1.4 degrees, per step; a
    // sharp corner would show 90 at once.
    EXPECT_LT(biggestTurn, 3.0f) << "no jump in heading along 10 cm";
    EXPECT_NEAR(t->at(t->length(), cursor).direction.x, 1.0f, 1e-3f);
}

TEST(PathTrack, RepeatedPointsAreLeftOutAndTooFewPointsMakeNoLine) {
    std::string why;
    int dropped = 0;
    // Points 1 and 3 repeat the one before them, and the last repeats the first, which a loop
    // already returns to. That leaves two points 5 apart, so out and back is 10.
    auto t = PathTrack::build({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 0}}, true, 2.0f, why, &dropped);
    ASSERT_TRUE(t) << why;
    EXPECT_EQ(dropped, 3);
    EXPECT_NEAR(t->length(), 10.0f, 0.5f);

    struct Case {
        const char* what;
        std::vector<Vec3> points;
    };
    const float nan = std::nanf("");
    for (const Case& c : {Case{"none", {}}, Case{"one point", {{1, 2, 3}}}, Case{"one point twice", {{1, 2, 3}, {1, 2, 3}}},
                          Case{"not a number", {{0, 0, 0}, {nan, 0, 1}}}}) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so a reason left by the one before cannot satisfy the check
        // below.
        why.clear();
        EXPECT_FALSE(PathTrack::build(c.points, false, 2.0f, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace mb
