// Capturing the mouse pointer for mouse look, through SDL's events: a click in the view captures,
// Escape, focus loss, a finger or the game standing still release; the capturing click is used up.

#include <gtest/gtest.h>

#include <SDL.h>

#include "SdlTestEvents.h"

#include <vector>

#include "engine/input/PointerCapture.h"

namespace mb {
namespace {

using test::windowEvent;

SDL_Event click(Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    return test::mouseButtonEvent(SDL_MOUSEBUTTONDOWN, button, which);
}
SDL_Event key(SDL_Scancode code) { return test::keyEvent(SDL_KEYDOWN, code); }
SDL_Event finger() { return test::fingerEvent(SDL_FINGERDOWN); }

struct Recorder {
    std::vector<bool> calls;
    bool works = true;
    PointerCapture::SetRelative setter() {
        return [this](bool on) {
            calls.push_back(on);
            return works;
        };
    }
};

TEST(PointerCapture, AClickInTheViewCapturesAndIsUsedUp) {
    Recorder r;
    PointerCapture capture(r.setter());
    EXPECT_FALSE(capture.captured());
    EXPECT_TRUE(capture.handle(click()));
    EXPECT_TRUE(capture.captured());
    EXPECT_EQ(r.calls, std::vector<bool>{true});
    // Once captured, clicks are the game's (they fire).
    EXPECT_FALSE(capture.handle(click()));
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST(PointerCapture, OtherButtonsAndTouchMadeClicksDoNotCapture) {
    Recorder r;
    PointerCapture capture(r.setter());
    EXPECT_FALSE(capture.handle(click(SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(capture.handle(click(SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(capture.captured());
    EXPECT_TRUE(r.calls.empty());
}

TEST(PointerCapture, EscapeFocusLossMinimisingAndAFingerRelease) {
    const struct {
        const char* name;
        SDL_Event event;
    } releases[] = {
        {"escape", key(SDL_SCANCODE_ESCAPE)},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
        {"finger", finger()},
    };
    for (const auto& c : releases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        PointerCapture capture(r.setter());
        capture.handle(click());
        EXPECT_FALSE(capture.handle(c.event));  // the event goes on to the game (Escape pauses)
        EXPECT_FALSE(capture.captured());
        EXPECT_EQ(r.calls, (std::vector<bool>{true, false}));
    }
    // Other keys leave it captured.
    Recorder r;
    PointerCapture capture(r.setter());
    capture.handle(click());
    capture.handle(key(SDL_SCANCODE_W));
    EXPECT_TRUE(capture.captured());
}

TEST(PointerCapture, NotAllowedReleasesAndRefusesUntilAllowedAgain) {
    Recorder r;
    PointerCapture capture(r.setter());
    capture.handle(click());
    capture.allow(false);  // paused
    EXPECT_FALSE(capture.captured());
    EXPECT_FALSE(capture.handle(click()));  // the click goes to the pause panel
    EXPECT_FALSE(capture.captured());
    capture.allow(true);
    EXPECT_TRUE(capture.handle(click()));
    EXPECT_EQ(r.calls, (std::vector<bool>{true, false, true}));
}

TEST(PointerCapture, APlatformWithoutRelativeModeLeavesThePointerFree) {
    Recorder r;
    r.works = false;
    PointerCapture capture(r.setter());
    EXPECT_FALSE(capture.handle(click()));  // the click still reaches the game
    EXPECT_FALSE(capture.captured());
    capture.release();
    EXPECT_EQ(r.calls, std::vector<bool>{true});  // nothing to undo
}

}  // namespace
}  // namespace mb
