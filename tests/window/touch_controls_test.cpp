// The game's on-screen touch controls (assets/input.json), driven by SDL's touch events: the
// buttons press their actions, the stick moves, the drag area looks, several fingers at once;
// and when the controls show.

#include <gtest/gtest.h>

#include <SDL.h>

#include "SdlTestEvents.h"

#include "engine/input/InputMapFile.h"
#include "engine/input/InputSystem.h"
#include "platform/World.h"

namespace mb {
namespace {

using test::fingerEvent;

// Drives the game's real touch layout with made-up SDL finger events and reads the outcome as the
// game would. Events go into `InputSystem`, which works out controls from the map; a world frame
// then makes the result readable through `Input`, so tests call `frame` between sending events and
// checking actions. Both services belong to the fixture's world. The last test needs no fixture
// and covers only how the map's display setting is parsed.
class TouchControls : public ::testing::Test {
protected:
    // The two references are bound from `world`, which must therefore stay declared above them.
    // The load is checked with EXPECT because ASSERT returns from its function, which a
    // constructor doesn't allow.
    TouchControls() : system(world.service<InputSystem>()), input(world.service<Input>()) {
        std::vector<std::string> errors;
        EXPECT_TRUE(loadInputMap(std::string(MB_ASSET_DIR) + "/input.json", map, errors));
        input.setMap(map);
        system.setScreenSize(1280, 720);
    }
    // The centre of the game's control of that name, in screen fractions.
    std::pair<float, float> centre(const std::string& name) const {
        // The name must be one the map holds, as the index is used as it comes. A control at x 0.8
        // with width 0.1 has its centre at 0.85.
        const TouchControl& c = map.touch[static_cast<std::size_t>(map.touchIndex(name))];
        return {c.x + c.width / 2, c.y + c.height / 2};
    }
    // The finger stays down until a FINGERUP with the same id is sent.
    void down(SDL_FingerID id, const std::string& control) {
        auto [x, y] = centre(control);
        system.handleEvent(fingerEvent(SDL_FINGERDOWN, id, x, y));
    }
    void frame() { world.frame(0.02f); }

    World world;
    InputMap map;
    InputSystem& system;
    Input& input;
};

TEST_F(TouchControls, EveryButtonPressesItsAction) {
    const std::pair<const char*, Action> buttons[] = {
        {"jump", Action::Jump},   {"fire", Action::Fire},       {"vehicle", Action::Vehicle},
        {"form", Action::ChangeForm}, {"car", Action::CarForm}, {"run", Action::Run},
        {"reset", Action::Reset}, {"pause", Action::Pause},     {"weapon", Action::SwitchWeapon},
        {"camera", Action::NextCamera},
    };
    for (const auto& [name, action] : buttons) {
        SCOPED_TRACE(name);
        down(1, name);
        frame();
        // A press shows for one frame, while held lasts as long as the finger does; the second
        // frame below tells the two apart.
        EXPECT_TRUE(input.pressed(action));
        EXPECT_TRUE(input.held(action));
        frame();
        EXPECT_FALSE(input.pressed(action));
        EXPECT_TRUE(input.held(action));
        // Lifted at the corner, away from the button: the release goes by finger id, not by
        // position. It also frees id 1 for the next button in the loop.
        system.handleEvent(fingerEvent(SDL_FINGERUP, 1, 0, 0));
        frame();
        EXPECT_TRUE(input.released(action));
        EXPECT_FALSE(input.held(action));
    }
}

TEST_F(TouchControls, TheStickMovesAndTheDragLooksWithTwoFingersAtOnce) {
    auto [sx, sy] = centre("move");
    system.handleEvent(fingerEvent(SDL_FINGERDOWN, 1, sx, sy));
    system.handleEvent(fingerEvent(SDL_FINGERMOTION, 1, sx + 0.1f, sy - 0.12f));  // right and up (y grows down)
    auto [lx, ly] = centre("look");
    system.handleEvent(fingerEvent(SDL_FINGERDOWN, 2, lx, ly));
    frame();
    // Sent after a frame of its own, so the look checked below comes from movement in the latest
    // frame.
    system.handleEvent(fingerEvent(SDL_FINGERMOTION, 2, lx + 0.05f, ly));
    frame();
    EXPECT_GT(input.move().x, 0.5f);
    EXPECT_GT(input.move().y, 0.5f);
    EXPECT_GT(input.look().x, 0.0f);
    // A third finger on a button while both are held.
    down(3, "jump");
    // The stick's finger sends nothing new here, yet move keeps its value: the stick reports where
    // the finger is, not how far it went.
    frame();
    EXPECT_TRUE(input.pressed(Action::Jump));
    EXPECT_GT(input.move().x, 0.5f);
    // Lifting the stick's finger lets the player stand again; looking stops when the drag rests.
    system.handleEvent(fingerEvent(SDL_FINGERUP, 1, sx, sy));
    frame();
    EXPECT_EQ(input.move(), Axis2{});
    // Finger 2 is still down. Look measures movement within a frame, so a resting finger gives
    // exactly zero.
    EXPECT_EQ(input.look(), Axis2{});
}

TEST_F(TouchControls, TheyShowAfterATouchUntilAKeyOrAsTheMapSays) {
    EXPECT_FALSE(input.touchControlsShown());
    down(1, "jump");
    frame();
    EXPECT_TRUE(input.touchControlsShown());
    system.handleEvent(fingerEvent(SDL_FINGERUP, 1, 0, 0));
    // Only the type and scancode are filled in; the other fields stay zero.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    system.handleEvent(key);
    frame();
    EXPECT_FALSE(input.touchControlsShown());

    // The variants are copies, so `map` keeps the loaded setting and `centre` still finds the
    // controls.
    InputMap always = map;
    always.touchDisplay = TouchDisplay::Always;
    input.setMap(always);
    // No frame is run in between: a new map's setting counts as soon as it is set.
    EXPECT_TRUE(input.touchControlsShown());
    InputMap never = map;
    never.touchDisplay = TouchDisplay::Never;
    input.setMap(never);
    down(1, "jump");
    frame();
    EXPECT_FALSE(input.touchControlsShown());
    EXPECT_TRUE(input.pressed(Action::Jump));  // hidden, they still work
}

TEST(TouchControlsSetting, TheMapSaysWhenTheyShowAndRefusesAnythingElse) {
    const std::pair<const char*, TouchDisplay> cases[] = {
        {"auto", TouchDisplay::Auto}, {"always", TouchDisplay::Always}, {"never", TouchDisplay::Never}};
    for (const auto& [text, want] : cases) {
        InputMap m;
        std::vector<std::string> errors;
        // The raw string ends inside an open quote, which the last piece closes: "auto" gives
        // {"touchControls": "auto"}.
        ASSERT_TRUE(parseInputMap(std::string(R"({"touchControls": ")") + text + "\"}", "t", m, errors)) << text;
        EXPECT_EQ(m.touchDisplay, want) << text;
    }
    // One value is an unknown word and the other the wrong JSON type; both must be refused.
    for (const char* bad : {R"({"touchControls": "sometimes"})", R"({"touchControls": true})"}) {
        InputMap m;
        std::vector<std::string> errors;
        EXPECT_FALSE(parseInputMap(bad, "t", m, errors)) << bad;
        // Stops here on an empty list, since `front` below needs an element.
        ASSERT_FALSE(errors.empty());
        // The message has to name the setting, so that whoever edits the map can find it.
        EXPECT_NE(errors.front().find("touchControls"), std::string::npos) << errors.front();
    }
}

}  // namespace
}  // namespace mb
