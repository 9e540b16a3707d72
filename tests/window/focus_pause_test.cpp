// The engine's pause for a window in the background: what pauses, what resumes, what the game
// still sees.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SdlTestEvents.h"

#include <vector>

#include "engine/window/FocusPause.h"

namespace mb {
namespace {

using test::windowEvent;

SDL_Event ofType(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct Step {
    SDL_Event event;
    bool taken;        // the game does not see it
    bool pausedAfter;
};

void play(FocusPause& pause, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(pause.handleEvent(steps[i].event), steps[i].taken);
        EXPECT_EQ(pause.paused(), steps[i].pausedAfter);
    }
}

TEST(FocusPause, LosingTheFocusPausesUntilThePlayerActs) {
    FocusPause pause;
    play(pause, {
                    {ofType(SDL_KEYDOWN), false, false},  // playing: everything goes to the game
                    {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, true},
                    {ofType(SDL_MOUSEMOTION), true, true},  // moving over the window does not resume
                    {ofType(SDL_CONTROLLERAXISMOTION), true, true},
                    {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false, true},  // back, still paused
                    {ofType(SDL_MOUSEBUTTONDOWN), true, false},  // the click resumes and is taken
                    {ofType(SDL_MOUSEBUTTONUP), false, false},
                });
}

TEST(FocusPause, EachKindOfPlayerActionResumes) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, SDL_CONTROLLERBUTTONDOWN}) {
        SCOPED_TRACE(type);
        FocusPause pause;
        play(pause, {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, true}, {ofType(type), true, false}});
    }
}

TEST(FocusPause, AMinimisedWindowWaitsUntilItIsBack) {
    FocusPause pause;
    play(pause, {
                    {windowEvent(SDL_WINDOWEVENT_MINIMIZED), false, true},
                    {ofType(SDL_CONTROLLERBUTTONDOWN), true, true},  // a pad pressed while minimised
                    {windowEvent(SDL_WINDOWEVENT_RESTORED), false, true},
                    {ofType(SDL_CONTROLLERBUTTONDOWN), true, false},
                });
    play(pause, {
                    {windowEvent(SDL_WINDOWEVENT_HIDDEN), false, true},
                    {ofType(SDL_KEYDOWN), true, true},
                    {windowEvent(SDL_WINDOWEVENT_SHOWN), false, true},
                    {ofType(SDL_KEYDOWN), true, false},
                });
}

TEST(FocusPause, ARunThatCountsItsFramesNeverPauses) {
    FocusPause pause(false);
    play(pause, {{windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, false},
                 {windowEvent(SDL_WINDOWEVENT_MINIMIZED), false, false},
                 {ofType(SDL_KEYDOWN), false, false}});
}

TEST(FocusPause, QuittingIsNeverTaken) {
    FocusPause pause;
    pause.pause();
    EXPECT_FALSE(pause.handleEvent(ofType(SDL_QUIT)));
}

}  // namespace
}  // namespace mb
