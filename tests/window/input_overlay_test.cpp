// The developer overlay: its frame-rate numbers and its toggle on the "overlay" action.

#include <gtest/gtest.h>

#include "engine/ui/DevOverlay.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace mb {
namespace {

TEST(FrameRateMeter, AveragesOverHalfASecond) {
    FrameRateMeter m;
    for (int i = 0; i < 10; ++i) m.add(1.0f / 60.0f);
    EXPECT_EQ(m.fps(), 0.0f);  // nothing to show before the first half second
    for (int i = 0; i < 20; ++i) m.add(1.0f / 60.0f);
    EXPECT_NEAR(m.fps(), 60.0f, 0.01f);
    EXPECT_NEAR(m.milliseconds(), 16.667f, 0.01f);
    // A slow half second: 10 frames of 50 ms.
    for (int i = 0; i < 10; ++i) m.add(0.05f);
    EXPECT_NEAR(m.fps(), 20.0f, 0.01f);
    m.add(0.0f);  // no time passed: not a frame
    EXPECT_NEAR(m.fps(), 20.0f, 0.01f);
}

TEST(DevOverlay, TheOverlayActionShowsAndHidesIt) {
    World world;
    DevOverlay overlay(world);
    Input& input = world.service<Input>();
    EXPECT_FALSE(overlay.visible());
    input.tap(Action::Overlay);
    world.frame(0.02f);
    overlay.update();
    overlay.update();  // a second GUI pass in the same frame
    EXPECT_TRUE(overlay.visible());
    world.frame(0.02f);
    overlay.update();
    EXPECT_TRUE(overlay.visible());  // once per press
    input.tap(Action::Overlay);
    world.frame(0.02f);
    overlay.update();
    EXPECT_FALSE(overlay.visible());
}

}  // namespace
}  // namespace mb
