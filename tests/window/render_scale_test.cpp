// The "auto" render scale against a model of a software GL, whose frame time is a fixed part plus
// a part that goes with the number of pixels, with and without a display's pace (vsync).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderScale.h"

namespace mb {
namespace {

struct Machine {
    double fixedMs, fullPixelsMs;  // the time of a frame at scale 1 is their sum
    bool vsync = false;
    double frame(float scale) const {
        double ms = fixedMs + fullPixelsMs * scale * scale;
        if (vsync) ms = std::ceil(ms / AutoRenderScale::kTargetMs - 1e-6) * AutoRenderScale::kTargetMs;
        return ms;
    }
};

float run(AutoRenderScale& s, const Machine& m, int frames) {
    for (int i = 0; i < frames; ++i) s.addFrame(m.frame(s.scale()));
    return s.scale();
}

TEST(AutoRenderScale, AFastMachineKeepsTheFullSize) {
    AutoRenderScale s;
    EXPECT_EQ(run(s, {4.0, 8.0}, 2000), 1.0f);
    EXPECT_EQ(run(s, {4.0, 8.0, true}, 2000), 1.0f);
}

TEST(AutoRenderScale, ASlowMachineComesDownToWhereItHoldsSixtyFramesASecond) {
    for (Machine m : {Machine{3.0, 25.0}, Machine{5.0, 40.0}, Machine{2.0, 18.0}}) {
        for (bool vsync : {false, true}) {
            m.vsync = vsync;
            AutoRenderScale s;
            float scale = run(s, m, 600);
            SCOPED_TRACE(testing::Message() << m.fixedMs << " + " << m.fullPixelsMs << (vsync ? " vsync" : ""));
            EXPECT_LT(scale, 1.0f);
            EXPECT_GE(scale, AutoRenderScale::kMin);
            // Most frames of the next minute are in time, and the scale is not far below the one that fits.
            int late = 0;
            for (int i = 0; i < 3600; ++i) {
                double ms = m.frame(s.scale());
                late += ms > AutoRenderScale::kTargetMs * 1.1;
                s.addFrame(ms);
            }
            EXPECT_LT(late, 3600 / 10);
            float fits = static_cast<float>(std::sqrt((AutoRenderScale::kTargetMs - m.fixedMs) / m.fullPixelsMs));
            EXPECT_GT(s.scale(), std::min(fits, 1.0f) - 0.2f);
        }
    }
}

TEST(AutoRenderScale, AMachineTooSlowForHalfTheSizeStaysAtHalf) {
    AutoRenderScale s;
    EXPECT_EQ(run(s, {20.0, 40.0}, 2000), AutoRenderScale::kMin);
}

TEST(AutoRenderScale, LongFramesOfALoadOrAPauseCountForNothing) {
    AutoRenderScale s;
    run(s, {400.0, 100.0}, 200);
    EXPECT_EQ(s.scale(), 1.0f);
}

TEST(AutoRenderScale, ItComesBackUpWhenTheMachineGetsFaster) {
    AutoRenderScale s;
    run(s, {3.0, 30.0}, 600);
    ASSERT_LT(s.scale(), 0.9f);
    // Within a few seconds, not a step every few seconds.
    EXPECT_EQ(run(s, {2.0, 6.0}, 400), 1.0f);
}

// Half a second of slow frames (the machine busy elsewhere) leaves the scale; a second of them does
// not, nor half a second of frames far too slow.
TEST(AutoRenderScale, OneBusyHalfSecondIsNotEnoughToComeDown) {
    AutoRenderScale s;
    run(s, {4.0, 8.0}, 300);
    run(s, {4.0, 16.0}, static_cast<int>(AutoRenderScale::kWindow));
    EXPECT_EQ(s.scale(), 1.0f);
    run(s, {4.0, 8.0}, 300);
    run(s, {4.0, 16.0}, static_cast<int>(2 * AutoRenderScale::kWindow));
    EXPECT_LT(s.scale(), 1.0f);
    AutoRenderScale t;
    run(t, {4.0, 40.0}, static_cast<int>(AutoRenderScale::kWindow));
    EXPECT_LT(t.scale(), 1.0f);
}

}  // namespace
}  // namespace mb
