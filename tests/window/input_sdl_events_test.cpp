// SDL's events into the game's input: keys by position, mouse, game controllers, fingers; key
// repeats and the mouse events SDL makes up from touches are left out.

#include <gtest/gtest.h>

#include <SDL.h>

#include "SdlTestEvents.h"

#include "engine/input/InputSystem.h"
#include "platform/World.h"

namespace mb {
namespace {

using test::fingerEvent;
using test::keyEvent;
using test::mouseButtonEvent;

// Hands hand-built SDL events straight to the InputSystem and checks what the Input service then
// reports as actions and axes. The tests send events first and run a world frame before reading,
// because pressed, held and released are judged per frame. The fixture installs its own small map,
// so these tests don't depend on the game's input file. Jump is bound to a key, a pad button and a
// touch control, so one action can be checked across devices, while Fire hangs on the left mouse
// button alone.
class InputSdlTest : public ::testing::Test {
protected:
    InputSdlTest() : system(world.service<InputSystem>()), input(world.service<Input>()) {
        InputMap map;
        // The finger test touches at 0.75, 0.75 to hit this control; Jump's Touch source refers to
        // it by 0, its place in this list.
        map.touch.push_back({"jump", TouchControl::Kind::Button, 0.5f, 0.5f, 0.5f, 0.5f, 0.1f, "Jump"});
        map[Action::Jump] = {{ButtonSource::Device::Key, static_cast<int>(Key::Space)},
                             {ButtonSource::Device::Pad, static_cast<int>(PadButton::A)},
                             {ButtonSource::Device::Touch, 0}};
        map[Action::Fire] = {{ButtonSource::Device::Mouse, static_cast<int>(MouseButton::Left)}};
        map[Action::SwitchWeapon] = {{ButtonSource::Device::Mouse, static_cast<int>(MouseButton::WheelUp)}};
        AxisSource stick;
        stick.kind = AxisSource::Kind::PadLeftStick;
        AxisSource mouse;
        mouse.kind = AxisSource::Kind::MouseMotion;
        map[Axis::Move] = {{stick}, true};
        map[Axis::Look] = {{mouse}, false};
        input.setMap(map);
    }
    void send(const SDL_Event& e) { system.handleEvent(e); }
    void frame() { world.frame(0.02f); }

    // Must stay declared before the two references: members are initialised in declaration order,
    // and both are taken from this world's services.
    World world;
    InputSystem& system;
    Input& input;
};

TEST(InputScancodes, KeysAreReadByPosition) {
    // Covers the ends of the letter and digit runs. SDL places 0 after 9, so it can't be reached
    // by counting down from 1. Keypad Enter shares Key::Enter.
    const std::pair<SDL_Scancode, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},        {SDL_SCANCODE_Z, Key::Z},         {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_9, Key::Num9},     {SDL_SCANCODE_0, Key::Num0},      {SDL_SCANCODE_F3, Key::F3},
        {SDL_SCANCODE_F12, Key::F12},    {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_RCTRL, Key::RightCtrl},
        {SDL_SCANCODE_UP, Key::Up},
    };
    for (const auto& [code, key] : cases) {
        Key k;
        ASSERT_TRUE(keyFromScancode(code, k)) << SDL_GetScancodeName(code);
        EXPECT_EQ(k, key) << SDL_GetScancodeName(code);
    }
    Key k;
    // A scancode with no Key of its own is reported by the return value, so k is not read here.
    EXPECT_FALSE(keyFromScancode(SDL_SCANCODE_CAPSLOCK, k));
}

TEST_F(InputSdlTest, KeyRepeatsAreNotNewPresses) {
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    frame();
    EXPECT_TRUE(input.pressed(Action::Jump));
    // The last argument marks the event as a repeat: Jump stays held but must not count as pressed
    // again.
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1));
    frame();
    EXPECT_FALSE(input.pressed(Action::Jump));
    EXPECT_TRUE(input.held(Action::Jump));
    send(keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    frame();
    EXPECT_TRUE(input.released(Action::Jump));
}

TEST_F(InputSdlTest, MouseButtonsWheelAndMotion) {
    send(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    send(wheel);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 4;
    motion.motion.yrel = 3;
    send(motion);
    frame();
    EXPECT_TRUE(input.held(Action::Fire));
    EXPECT_TRUE(input.pressed(Action::SwitchWeapon));
    // SDL's yrel grows downwards and look's y upwards, so a motion of (4, 3) reads as (4, -3).
    EXPECT_EQ(input.look(), (Axis2{4.0f, -3.0f}));
}

TEST_F(InputSdlTest, FingersAreTouchesAndTheirMadeUpMouseEventsAreLeftOut) {
    send(fingerEvent(SDL_FINGERDOWN, 11, 0.75f, 0.75f));
    // SDL_TOUCH_MOUSEID marks a mouse event made from a touch. If it got through, Fire would be
    // held.
    send(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    frame();
    EXPECT_TRUE(input.pressed(Action::Jump));
    EXPECT_FALSE(input.held(Action::Fire));
    EXPECT_TRUE(input.touchInUse());
    send(fingerEvent(SDL_FINGERUP, 11, 0.75f, 0.75f));
    frame();
    EXPECT_TRUE(input.released(Action::Jump));
}

TEST_F(InputSdlTest, ControllerButtonsAndSticks) {
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(button);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y is negative when pushed away, so -32767 of 32767 becomes +1.
    axis.caxis.value = -32767;  // pushed away
    send(axis);
    frame();
    EXPECT_TRUE(input.pressed(Action::Jump));
    EXPECT_FLOAT_EQ(input.move().y, 1.0f);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // No button-up or stick-centring event is sent, so the removal alone must let go. The earlier
    // events left their which at 0, so the release can't hang on matching ids.
    removed.cdevice.which = 5;
    send(removed);  // unplugged: nothing stays held
    frame();
    EXPECT_TRUE(input.released(Action::Jump));
    EXPECT_EQ(input.move(), (Axis2{}));
}

TEST_F(InputSdlTest, LosingFocusLetsGo) {
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    // Space gets no key-up event here; the release comes from the focus loss alone.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(focus);
    frame();
    EXPECT_TRUE(input.released(Action::Jump));
}

TEST_F(InputSdlTest, ABadMapIsLoggedAndLeavesNoBindings) {
    // The failed open also drops the map the fixture set, which is why Space no longer reaches
    // Jump below.
    EXPECT_FALSE(system.open(std::string(MB_TEST_DIR) + "/no-such-input.json", 1280, 720));
    EXPECT_TRUE(world.log().contains("input map: "));
    send(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    frame();
    EXPECT_FALSE(input.held(Action::Jump));
    // A failed open doesn't spoil the system: a good map can still be opened afterwards.
    EXPECT_TRUE(system.open(std::string(MB_ASSET_DIR) + "/input.json", 1280, 720));
    system.close();
}

}  // namespace
}  // namespace mb
