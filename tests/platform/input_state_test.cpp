// The input state: devices and scripted presses through the map to actions, per-frame edges,
// axes, touch controls, and the binding names of the map.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/Input.h"
#include "platform/World.h"

namespace mb {

// Axes print as (x, y) in failures.
[[maybe_unused]] static void PrintTo(const Axis2& v, std::ostream* o) { *o << "(" << v.x << ", " << v.y << ")"; }

namespace {

ButtonSource key(Key k) { return {ButtonSource::Device::Key, static_cast<int>(k)}; }
ButtonSource mouse(MouseButton b) { return {ButtonSource::Device::Mouse, static_cast<int>(b)}; }
ButtonSource pad(PadButton b) { return {ButtonSource::Device::Pad, static_cast<int>(b)}; }

// A small map: jump on space / pad A / touch button, fire on the mouse and the right trigger,
// switch weapon on the wheel, move on WASD + left stick + touch stick, look on the mouse.
InputMap smallMap() {
    InputMap m;
    m.touch.push_back({"jump", TouchControl::Kind::Button, 0.8f, 0.6f, 0.2f, 0.4f, 0.1f, "Jump"});
    m.touch.push_back({"move", TouchControl::Kind::Stick, 0.0f, 0.3f, 0.5f, 0.7f, 0.1f, ""});
    m.touch.push_back({"look", TouchControl::Kind::Drag, 0.0f, 0.0f, 1.0f, 1.0f, 0.1f, ""});  // under the others
    m[Action::Jump] = {key(Key::Space), pad(PadButton::A), {ButtonSource::Device::Touch, 0}};
    m[Action::Fire] = {mouse(MouseButton::Left), pad(PadButton::RightTrigger)};
    m[Action::SwitchWeapon] = {mouse(MouseButton::WheelUp), mouse(MouseButton::WheelDown)};
    AxisSource wasd;
    wasd.left = key(Key::A);
    wasd.right = key(Key::D);
    wasd.down = key(Key::S);
    wasd.up = key(Key::W);
    AxisSource stick;
    stick.kind = AxisSource::Kind::PadLeftStick;
    AxisSource touchStick;
    touchStick.kind = AxisSource::Kind::Touch;
    touchStick.touch = 1;
    m[Axis::Move] = {{wasd, stick, touchStick}, true};
    AxisSource mouseLook;
    mouseLook.kind = AxisSource::Kind::MouseMotion;
    mouseLook.scale = 0.5f;
    AxisSource touchLook;
    touchLook.kind = AxisSource::Kind::Touch;
    touchLook.touch = 2;
    m[Axis::Look] = {{mouseLook, touchLook}, false};
    return m;
}

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        input.setMap(smallMap());
        input.setScreenAspect(2.0f);
    }
    void frame() { input.update(1.0f / 50.0f); }
    struct Edges {
        bool pressed, held, released;
        bool operator==(const Edges&) const = default;
    };
    Edges edges(Action a) const { return {input.pressed(a), input.held(a), input.released(a)}; }

    Input input;
};

TEST_F(InputTest, EveryKindOfDeviceDrivesItsAction) {
    struct Case {
        const char* what;
        Action action;
        std::function<void(Input&, bool)> set;
    };
    const Case cases[] = {
        {"key", Action::Jump, [](Input& i, bool d) { i.setKey(Key::Space, d); }},
        {"pad button", Action::Jump, [](Input& i, bool d) { i.setPadButton(PadButton::A, d); }},
        {"touch button", Action::Jump,
         [](Input& i, bool d) { d ? i.touchDown(7, 0.9f, 0.8f) : i.touchUp(7); }},
        {"mouse button", Action::Fire, [](Input& i, bool d) { i.setMouseButton(MouseButton::Left, d); }},
        {"pad trigger past half way", Action::Fire,
         [](Input& i, bool d) { i.setPadAxis(PadAxis::RightTrigger, d ? 0.8f : 0.1f); }},
        {"scripted", Action::Jump, [](Input& i, bool d) { d ? i.press(Action::Jump) : i.release(Action::Jump); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input in;
        in.setMap(smallMap());
        c.set(in, true);
        in.update(0.02f);
        EXPECT_TRUE(in.pressed(c.action));
        EXPECT_TRUE(in.held(c.action));
        c.set(in, false);
        in.update(0.02f);
        EXPECT_TRUE(in.released(c.action));
        EXPECT_FALSE(in.held(c.action));
        for (int a = 0; a < kActionCount; ++a)
            if (static_cast<Action>(a) != c.action) {
                EXPECT_FALSE(in.held(static_cast<Action>(a))) << actionName(static_cast<Action>(a));
            }
    }
}

TEST_F(InputTest, PressedAndReleasedLastOneFrameEach) {
    input.setKey(Key::Space, true);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{true, true, false}));
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, true, false}));
    input.setKey(Key::Space, false);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, false, true}));
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, false, false}));
}

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesIsNotLost) {
    input.setKey(Key::Space, true);
    input.setKey(Key::Space, false);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{true, false, true}));
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, false, false}));

    input.tap(Action::Jump);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{true, false, true}));
}

TEST_F(InputTest, AKeyHeldQuietlyIsHeldWithoutAPress) {
    // The key that brought a paused window back: Space does not jump, W moves while held.
    input.holdKeyQuietly(Key::Space);
    input.holdKeyQuietly(Key::W);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, true, false}));
    EXPECT_FLOAT_EQ(input.move().y, 1.0f);
    input.setKey(Key::Space, false);
    input.setKey(Key::W, false);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, false, true}));
    EXPECT_FLOAT_EQ(input.move().y, 0.0f);
    // A key already down stays as it was.
    input.setKey(Key::Space, true);
    input.holdKeyQuietly(Key::Space);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{true, true, false}));
}

TEST_F(InputTest, TheWheelTapsItsAction) {
    input.addMouseWheel(-1);
    frame();
    EXPECT_EQ(edges(Action::SwitchWeapon), (Edges{true, false, true}));
    frame();
    EXPECT_FALSE(input.pressed(Action::SwitchWeapon));
}

TEST_F(InputTest, TwoBindingsHeldTogetherMakeOnePressAndOneRelease) {
    input.setKey(Key::Space, true);
    frame();
    input.setPadButton(PadButton::A, true);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, true, false}));
    input.setKey(Key::Space, false);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, true, false}));
    input.setPadButton(PadButton::A, false);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{false, false, true}));
}

TEST_F(InputTest, KeyboardMoveIsClampedToTheUnitCircle) {
    input.setKey(Key::W, true);
    input.setKey(Key::D, true);
    frame();
    EXPECT_NEAR(input.move().x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(input.move().y, std::sqrt(0.5f), 1e-5f);
    input.setKey(Key::A, true);  // left and right cancel
    frame();
    EXPECT_EQ(input.move(), (Axis2{0.0f, 1.0f}));
}

TEST_F(InputTest, PadStickHasARadialDeadZoneAndPointsUp) {
    struct Case {
        float x, y;  // as the hardware reports (y down)
        Axis2 expected;
    };
    const Case cases[] = {
        {0.15f, 0.0f, {0.0f, 0.0f}},    // inside the dead zone of 0.2
        {0.0f, -1.0f, {0.0f, 1.0f}},    // pushed away: up
        {0.6f, 0.0f, {0.5f, 0.0f}},     // (0.6 - 0.2) / 0.8
        {1.0f, 1.0f, {std::sqrt(0.5f), -std::sqrt(0.5f)}},  // corner: cut to length 1
    };
    for (const Case& c : cases) {
        input.setPadAxis(PadAxis::LeftX, c.x);
        input.setPadAxis(PadAxis::LeftY, c.y);
        frame();
        EXPECT_NEAR(input.move().x, c.expected.x, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(input.move().y, c.expected.y, 1e-5f) << c.x << "," << c.y;
    }
}

TEST_F(InputTest, MouseMotionAddsUpWithinAFrameAndResetsAfter) {
    input.addMouseMotion(10, 4);
    input.addMouseMotion(6, -2);
    frame();
    EXPECT_EQ(input.look(), (Axis2{8.0f, -1.0f}));  // scale 0.5, y up
    frame();
    EXPECT_EQ(input.look(), (Axis2{}));
}

TEST_F(InputTest, VehiclesReadSteerThrottleAndBrakeFromMove) {
    input.setAxis(Axis::Move, {-0.5f, 0.75f});
    frame();
    EXPECT_FLOAT_EQ(input.steer(), -0.5f);
    EXPECT_FLOAT_EQ(input.throttle(), 0.75f);
    EXPECT_FLOAT_EQ(input.brake(), 0.0f);
    input.setAxis(Axis::Move, {0.0f, -0.25f});
    frame();
    EXPECT_FLOAT_EQ(input.throttle(), 0.0f);
    EXPECT_FLOAT_EQ(input.brake(), 0.25f);
}

TEST_F(InputTest, TouchStickMeasuresFromWhereTheFingerLanded) {
    input.touchDown(1, 0.2f, 0.6f);
    frame();
    EXPECT_EQ(input.move(), (Axis2{}));
    EXPECT_TRUE(input.touchInUse());
    // Half a radius right (in screen heights: 0.025 of the width times aspect 2) and a full
    // radius up: clamped to length 1.
    input.touchMove(1, 0.225f, 0.45f);
    frame();
    float len = std::sqrt(0.5f * 0.5f + 1.5f * 1.5f);
    EXPECT_NEAR(input.move().x, 0.5f / len, 1e-4f);
    EXPECT_NEAR(input.move().y, 1.5f / len, 1e-4f);
    input.touchUp(1);
    frame();
    EXPECT_EQ(input.move(), (Axis2{}));
}

TEST_F(InputTest, AFingerBelongsToTheControlItLandedOnUntilLifted) {
    // Lands on the jump button (listed before the look area that covers the whole screen),
    // slides off it: still jump, and no look.
    input.touchDown(3, 0.9f, 0.9f);
    frame();
    EXPECT_TRUE(input.pressed(Action::Jump));
    input.touchMove(3, 0.3f, 0.1f);
    frame();
    EXPECT_TRUE(input.held(Action::Jump));
    EXPECT_EQ(input.look(), (Axis2{}));
    // A second finger on the look area drags the view while the first holds jump.
    input.touchDown(4, 0.6f, 0.2f);
    frame();
    input.touchMove(4, 0.65f, 0.1f);
    frame();
    EXPECT_NEAR(input.look().x, 0.1f, 1e-5f);  // 0.05 of the width = 0.1 screen heights
    EXPECT_NEAR(input.look().y, 0.1f, 1e-5f);
    EXPECT_TRUE(input.held(Action::Jump));
    input.touchUp(3);
    frame();
    EXPECT_TRUE(input.released(Action::Jump));
    // A key puts the touch controls away.
    input.setKey(Key::W, true);
    EXPECT_FALSE(input.touchInUse());
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    input.setKey(Key::Space, true);
    input.setPadAxis(PadAxis::LeftX, 1.0f);
    input.touchDown(1, 0.1f, 0.5f);
    frame();
    input.releaseAll();
    frame();
    EXPECT_TRUE(input.released(Action::Jump));
    EXPECT_EQ(input.move(), (Axis2{}));
}

// A panel or an ad that waits for the player holds the game's actions and axes; the menu actions
// go on, and so do the actions every holder lets through.
TEST_F(InputTest, ABlockHoldsTheGameActionsButNotTheMenuOnesNorWhatItLetsThrough) {
    InputMap map = smallMap();
    map[Action::UiSubmit] = {key(Key::Space)};
    map[Action::Pause] = {key(Key::Escape)};
    input.setMap(map);
    int panel = 0, ad = 0;
    input.block(&panel, {Action::Pause});
    input.setKey(Key::Space, true);
    input.setKey(Key::Escape, true);
    input.setKey(Key::W, true);
    frame();
    EXPECT_FALSE(input.held(Action::Jump));
    EXPECT_TRUE(input.pressed(Action::UiSubmit));
    EXPECT_TRUE(input.pressed(Action::Pause));
    EXPECT_EQ(input.move(), (Axis2{}));
    // A second holder that lets nothing through: the pause is held back too.
    input.block(&ad);
    frame();
    EXPECT_FALSE(input.held(Action::Pause));
    EXPECT_TRUE(input.held(Action::UiSubmit));
    input.unblock(&ad);
    input.unblock(&panel);
    EXPECT_FALSE(input.blocked());
}

// The key that closes a panel (Space on the briefing's Start) does not jump behind it: the frame
// it closes in plays nothing, and a control held through the end of the block counts only once
// it has been let go; one pressed afterwards plays at once.
TEST_F(InputTest, ControlsHeldWhenABlockEndsReachTheGameOnlyWhenPressedAgain) {
    int panel = 0;
    input.block(&panel);
    input.setKey(Key::Space, true);
    input.setKey(Key::W, true);
    input.press(Action::Fire);
    frame();
    input.unblock(&panel);
    EXPECT_FALSE(input.pressed(Action::Jump));
    frame();
    frame();
    EXPECT_FALSE(input.held(Action::Jump));
    EXPECT_FALSE(input.held(Action::Fire));
    EXPECT_EQ(input.move(), (Axis2{}));
    input.setKey(Key::D, true);  // went down after the block: plays
    frame();
    EXPECT_EQ(input.move(), (Axis2{1.0f, 0.0f}));
    input.setKey(Key::Space, false);
    input.setKey(Key::W, false);
    input.release(Action::Fire);
    frame();
    input.setKey(Key::Space, true);
    frame();
    EXPECT_EQ(edges(Action::Jump), (Edges{true, true, false}));
}

TEST(InputNames, ButtonSourcesParseWithClearErrors) {
    InputMap map = smallMap();
    struct Case {
        const char* text;
        bool ok;
        ButtonSource expected;
        const char* error;  // a part of the message
    };
    const Case cases[] = {
        {"key:space", true, key(Key::Space), ""},
        {"key:f3", true, key(Key::F3), ""},
        {"key:0", true, key(Key::Num0), ""},
        {"mouse:wheeldown", true, mouse(MouseButton::WheelDown), ""},
        {"pad:righttrigger", true, pad(PadButton::RightTrigger), ""},
        {"touch:jump", true, {ButtonSource::Device::Touch, 0}, ""},
        {"key:spcae", false, {}, "unknown key \"spcae\""},
        {"key:Space", false, {}, "unknown key \"Space\""},
        {"mouse:back", false, {}, "unknown mouse button \"back\""},
        {"pad:z", false, {}, "unknown gamepad button \"z\""},
        {"touch:move", false, {}, "\"move\" is not a button"},
        {"touch:nowhere", false, {}, "no touch control named \"nowhere\""},
        {"joystick:a", false, {}, "unknown device \"joystick\""},
        {"space", false, {}, "expected \"device:name\""},
    };
    for (const Case& c : cases) {
        std::string error;
        auto s = parseButtonSource(c.text, map, error);
        EXPECT_EQ(s.has_value(), c.ok) << c.text;
        if (c.ok && s) {
            EXPECT_EQ(*s, c.expected) << c.text;
        } else if (!c.ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST(InputNames, StickSourcesParseWithClearErrors) {
    InputMap map = smallMap();
    std::string error;
    EXPECT_EQ(parseStickSource("pad:rightstick", map, error)->kind, AxisSource::Kind::PadRightStick);
    EXPECT_EQ(parseStickSource("touch:look", map, error)->touch, 2);
    EXPECT_FALSE(parseStickSource("touch:jump", map, error));
    EXPECT_NE(error.find("is a button"), std::string::npos) << error;
    EXPECT_FALSE(parseStickSource("pad:leftstik", map, error));
    EXPECT_NE(error.find("pad:leftstik"), std::string::npos) << error;
}

TEST(InputNames, EveryNameReadsBack) {
    for (int a = 0; a < kActionCount; ++a)
        EXPECT_EQ(actionFromName(actionName(static_cast<Action>(a))), static_cast<Action>(a));
    for (int k = 0; k < kKeyCount; ++k) EXPECT_EQ(keyFromName(keyName(static_cast<Key>(k))), static_cast<Key>(k));
    EXPECT_EQ(actionFromName("Jump"), std::nullopt);  // names are exact
}

// What the game read is what a replay plays back: the frame's state goes out whole and comes back
// the same, whatever the devices do meanwhile.
TEST_F(InputTest, AFrameAsReadPlaysBackTheSame) {
    input.setKey(Key::Space, true);
    input.setKey(Key::W, true);
    input.setMouseButton(MouseButton::Left, true);
    input.addMouseMotion(4.0f, -2.0f);
    frame();
    const InputFrame read = input.frame();
    EXPECT_TRUE(read.held & (1u << static_cast<int>(Action::Jump)));
    EXPECT_TRUE(read.pressed & (1u << static_cast<int>(Action::Fire)));
    EXPECT_EQ(read.controlsPressed, (std::vector<ButtonSource>{key(Key::Space), key(Key::W), mouse(MouseButton::Left)}));
    frame();
    EXPECT_TRUE(input.frame().controlsPressed.empty());  // the presses were the frame before's

    input.setPlayback(true);
    input.setKey(Key::Space, false);  // the devices are not read
    input.play(read);
    frame();
    EXPECT_EQ(input.frame(), read);
    EXPECT_TRUE(input.pressed(Action::Fire));
    EXPECT_EQ(input.look(), read.axes[1]);
    frame();  // nothing played: nothing held
    EXPECT_FALSE(input.held(Action::Jump));
}

// While the Controls panel waits for a key nothing reaches the game, and the key that answered it
// does not press anything when the waiting ends while it is still held.
TEST_F(InputTest, ListeningTakesTheKeyAndItDoesNotPressAfterwards) {
    input.setListening(true);
    input.setKey(Key::Space, true);
    frame();
    EXPECT_FALSE(input.pressed(Action::Jump));
    EXPECT_EQ(input.controlsPressed(), (std::vector<ButtonSource>{key(Key::Space)}));
    input.setListening(false);
    frame();  // still held
    EXPECT_FALSE(input.pressed(Action::Jump));
    EXPECT_FALSE(input.held(Action::Jump));
    input.setKey(Key::Space, false);
    frame();
    input.setKey(Key::Space, true);
    frame();
    EXPECT_TRUE(input.pressed(Action::Jump));
}

// Reads the jump action in its update, as a game component would.
class JumpReader : public Component {
public:
    std::vector<bool> pressedSeen;
    void update() override { pressedSeen.push_back(world().service<Input>().pressed(Action::Jump)); }
};

TEST(InputInWorld, TheStateIsUpdatedAtTheStartOfEveryFrame) {
    World world;
    Input& input = world.service<Input>();
    input.setMap(smallMap());
    JumpReader& reader = world.createObject("reader").addComponent<JumpReader>();
    input.setKey(Key::Space, true);
    world.frame(0.02f);
    world.frame(0.02f);
    input.setKey(Key::Space, false);
    input.tap(Action::Jump);
    world.frame(0.02f);
    world.time().setTimeScale(0.0f);  // paused: input still runs
    input.tap(Action::Jump);
    world.frame(0.02f);
    EXPECT_EQ(reader.pressedSeen, (std::vector<bool>{true, false, false, true}));
}

}  // namespace
}  // namespace mb
