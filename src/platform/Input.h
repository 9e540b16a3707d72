#pragma once
// Player input: the game's actions (buttons and 2D axes) read through one input map.
//
// The map is data (assets/input.json): every action lists the keys, mouse buttons, gamepad
// controls and on-screen touch controls that drive it. The engine feeds raw device state in
// (keys down, stick positions, fingers); tests and scenarios can press actions directly. Once per
// frame, at the start of the frame, update() turns both into the action state the game reads:
// held, pressed this frame, released this frame, and the axes.
//
// Axis conventions: x right, y up (forward). `move` is clamped to the unit circle; vehicles read
// it as steer (x), throttle (y > 0) and brake (y < 0). `look` is an amount for this frame.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mb {

class World;

enum class Action : std::uint8_t {
    Jump, Fire, SwitchWeapon, ChangeForm, Vehicle, Pause, Overlay, Run, CarForm, Reset,
    NextCamera,  // in flight: the next of the aircraft's views
    // Moving the focus between the buttons of a menu, pressing the focused one, and Back.
    UiUp, UiDown, UiLeft, UiRight, UiSubmit, UiBack,
};
inline constexpr int kActionCount = 17;
enum class Axis : std::uint8_t { Move, Look };
inline constexpr int kAxisCount = 2;

// Names as the input map writes them: "jump", "fire", "switchWeapon", "changeForm", "vehicle",
// "pause", "overlay", "run", "carForm", "reset", "nextCamera", "uiUp", "uiDown", "uiLeft", "uiRight", "uiSubmit", "uiBack";
// axes "move", "look".
const char* actionName(Action a);
// The menu actions (uiUp ... uiBack) move the focus on the user interface; the others play.
bool isMenuAction(Action a);
const char* axisName(Axis a);
std::optional<Action> actionFromName(std::string_view name);
std::optional<Axis> axisFromName(std::string_view name);

// ---- raw controls ----

enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
};
inline constexpr int kKeyCount = static_cast<int>(Key::Right) + 1;

enum class MouseButton : std::uint8_t { Left, Middle, Right, WheelUp, WheelDown };
inline constexpr int kMouseButtonCount = 5;

// Gamepad buttons in the usual layout (A bottom, B right, X left, Y top). The triggers count as
// buttons when pulled past half way.
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger,
};
inline constexpr int kPadButtonCount = 17;

// Sticks -1..1 with y down as the hardware reports it; triggers 0..1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxisCount = 6;

// Lower-case names: "a", "0", "f3", "space", "leftctrl", "up"; mouse "left", "wheelup";
// pad "a", "start", "dpadup", "lefttrigger".
const char* keyName(Key k);
std::optional<Key> keyFromName(std::string_view name);
std::optional<MouseButton> mouseButtonFromName(std::string_view name);
std::optional<PadButton> padButtonFromName(std::string_view name);

// ---- the map ----

// An on-screen control for touch screens. Its rectangle is in fractions of the screen, origin top
// left. A finger that goes down inside it belongs to it until lifted (the first control in the
// list wins where they overlap).
struct TouchControl {
    enum class Kind { Button, Stick, Drag };
    std::string name;
    Kind kind = Kind::Button;
    float x = 0, y = 0, width = 0, height = 0;
    float radius = 0.1f;  // Stick: full deflection, in screen heights from where the finger landed
    std::string label;    // shown on the control
};

// One thing that drives a button action: "key:space", "mouse:left", "pad:a", "touch:jump".
struct ButtonSource {
    enum class Device { Key, Mouse, Pad, Touch };
    Device device = Device::Key;
    int code = 0;  // Key, MouseButton, PadButton, or the index of a touch control
    bool operator==(const ButtonSource&) const = default;
};

// One thing that drives an axis: four buttons (left, right, down, up), a gamepad stick
// ("pad:leftstick", "pad:rightstick"), the mouse's motion ("mouse:motion", pixels), or a touch
// stick or drag area ("touch:NAME"; a drag gives its finger's motion in screen heights).
struct AxisSource {
    enum class Kind { Buttons, PadLeftStick, PadRightStick, MouseMotion, Touch };
    Kind kind = Kind::Buttons;
    ButtonSource left, right, down, up;  // Kind::Buttons
    int touch = -1;                      // Kind::Touch: index of the control
    float scale = 1.0f;
    bool invertY = false;
    bool perSecond = false;  // multiplied by the frame's unscaled step (a stick as a turn rate)
};

struct AxisBinding {
    std::vector<AxisSource> sources;
    bool clampToUnit = false;  // the sum is cut to length 1
};

// When the on-screen touch controls show: once a finger touched the screen (until a key, mouse
// button or pad is used), always, or never.
enum class TouchDisplay : std::uint8_t { Auto, Always, Never };

struct InputMap {
    std::vector<TouchControl> touch;
    TouchDisplay touchDisplay = TouchDisplay::Auto;
    std::array<std::vector<ButtonSource>, kActionCount> buttons;
    std::array<AxisBinding, kAxisCount> axes;
    float deadZone = 0.2f;  // gamepad sticks, radial

    std::vector<ButtonSource>& operator[](Action a) { return buttons[static_cast<int>(a)]; }
    AxisBinding& operator[](Axis a) { return axes[static_cast<int>(a)]; }
    // Index of the touch control with that name, -1 when none.
    int touchIndex(std::string_view name) const;
};

// Parses a button source ("key:space", "mouse:left", "pad:a", "touch:jump"); the touch controls
// of the map are the names "touch:" may use, and only their buttons. On failure says why.
std::optional<ButtonSource> parseButtonSource(std::string_view text, const InputMap& map,
                                              std::string& error);
// Parses a stick-like source ("pad:leftstick", "pad:rightstick", "mouse:motion", "touch:NAME"
// of a stick or drag control). On failure says why.
std::optional<AxisSource> parseStickSource(std::string_view text, const InputMap& map,
                                           std::string& error);

// ---- the state ----

struct Axis2 {
    float x = 0.0f, y = 0.0f;
    bool operator==(const Axis2&) const = default;
};

class GameObject;

// What the game read from the player in one frame, after the input map: a recording keeps it and
// a replay plays it back in place of the devices, so that a replay depends neither on the map nor
// on the machine's devices.
struct InputFrame {
    std::uint32_t held = 0, pressed = 0, released = 0;  // one bit per action: 1 << Action
    std::array<Axis2, kAxisCount> axes{};
    bool touchInUse = false, padInUse = false;
    // The keys, mouse buttons and pad buttons that went down since the frame before, in the order
    // they came: what the Controls panel rebinds an action to.
    std::vector<ButtonSource> controlsPressed;
    bool operator==(const InputFrame&) const = default;
};
static_assert(kActionCount <= 32, "an InputFrame keeps the actions in 32 bits");

// A press on the retained user interface (InputUi.h): a button clicked, a slider moved to a
// value, a list's content scrolled by an amount of reference pixels.
struct UiPress {
    enum class Kind : std::uint8_t { Click, Slide, Scroll };
    Kind kind = Kind::Click;
    GameObject* target = nullptr;  // the button's, the slider's or the scrolled content's object
    float x = 0.0f, y = 0.0f;      // Slide: x is the value; Scroll: the amount
};

// Told of everything the game reads from the player (a recorder).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    // At the end of every update, with the state the game reads this frame.
    virtual void inputRead(const InputFrame& frame) = 0;
    // Before the press takes effect.
    virtual void uiPressed(const UiPress& press) = 0;
};

class Input {
public:
    Input() = default;
    // As a world service (world.service<Input>()): updates itself at the start of every frame.
    // Create it outside the engine's per-frame systems (the engine does so when it starts).
    explicit Input(World& world);

    void setMap(InputMap map);
    const InputMap& map() const { return map_; }
    // Counts the maps set: a label made from the map is stale when it moved on.
    std::uint64_t mapVersion() const { return mapVersion_; }

    // ---- read by the game ----
    bool held(Action a) const { return actions_[index(a)].held; }
    bool pressed(Action a) const { return actions_[index(a)].pressed; }
    bool released(Action a) const { return actions_[index(a)].released; }
    Axis2 axis(Axis a) const { return axes_[static_cast<int>(a)]; }
    Axis2 move() const { return axis(Axis::Move); }
    Axis2 look() const { return axis(Axis::Look); }
    float steer() const { return move().x; }
    float throttle() const { return move().y > 0.0f ? move().y : 0.0f; }
    float brake() const { return move().y < 0.0f ? -move().y : 0.0f; }

    // True after a finger touched the screen, until a key, mouse button or pad button is used:
    // the on-screen controls are shown while it holds.
    bool touchInUse() const { return touchInUse_; }
    // True after a gamepad button or a stick pushed past half way, until a key, mouse button or
    // finger is used: prompts then name the pad's buttons.
    bool padInUse() const { return padInUse_; }
    // Whether the on-screen controls are shown now (the map's touchDisplay and touchInUse).
    bool touchControlsShown() const {
        return map_.touchDisplay == TouchDisplay::Always || (map_.touchDisplay == TouchDisplay::Auto && touchInUse_);
    }
    struct TouchView {
        bool held = false;
        float originX = 0, originY = 0;  // where the finger landed (screen fractions)
        float fingerX = 0, fingerY = 0;  // where it is now
    };
    // Per control of the map, for drawing.
    const std::vector<TouchView>& touchViews() const { return touchViews_; }

    // ---- game input off ----
    // While anything blocks (a panel that waits for a choice, an ad on the screen), the game's own
    // actions read as not held and the axes as 0; the menu actions still work, and so do the
    // actions every holder lets through (the pause panel lets the pause key through). When a
    // holder lets go, every control still held is ignored until it is let go, and nothing of this
    // frame reaches the game: the key that closed a panel or an ad never plays behind it.
    void block(const void* holder, std::vector<Action> letThrough = {});
    void unblock(const void* holder);
    bool blocked() const { return !blockers_.empty(); }
    std::size_t blockerCount() const { return blockers_.size(); }
    // Whether the action reaches the game now (not blocked).
    bool reaches(Action a) const;

    // ---- scripted (tests, scenarios) ----
    void press(Action a);    // held until release()
    void release(Action a);
    void tap(Action a);      // pressed and released within the next frame
    void setAxis(Axis a, Axis2 value);  // added to the devices until changed
    void clearScripted();

    // ---- devices (the engine) ----
    void setKey(Key k, bool down);
    // The key is down, but its going down is no press: held from the next frame on, as if it
    // had been down all along (the key that brought a paused window back, still held).
    void holdKeyQuietly(Key k);
    void setMouseButton(MouseButton b, bool down);
    void addMouseWheel(int steps);  // > 0 away from the player (up)
    void addMouseMotion(float dx, float dy);  // pixels, y down
    void setPadButton(PadButton b, bool down);
    void setPadAxis(PadAxis a, float value);
    // Fingers in fractions of the screen, origin top left.
    void touchDown(std::int64_t finger, float x, float y);
    void touchMove(std::int64_t finger, float x, float y);
    void touchUp(std::int64_t finger);
    // Width over height, so touch sticks are round.
    void setScreenAspect(float widthOverHeight);
    // Lets go of everything held (the window lost focus, the pad was unplugged).
    void releaseAll();
    void releasePad();

    // Turns the devices into this frame's action state; once per frame.
    void update(float unscaledStep);

    // ---- recording and replay ----
    // This frame's state as a recording keeps it.
    InputFrame frame() const;
    // A replay: every update takes the state given by play() instead of the devices and scripts.
    void setPlayback(bool on);
    bool playback() const { return playback_; }
    // The state the next update takes (in playback).
    void play(InputFrame next) { next_ = std::move(next); }
    // Told of every update and every press on the user interface; null for none.
    void setObserver(InputObserver* observer) { observer_ = observer; }
    InputObserver* observer() const { return observer_; }

    // ---- rebinding ----
    // The keys, mouse buttons and pad buttons that went down since the frame before, in order.
    const std::vector<ButtonSource>& controlsPressed() const { return controlsPressed_; }
    // While listening (the Controls panel waits for the key of an action), the actions and axes
    // read nothing, so the key reaches the panel only; when it ends, the controls still held are
    // ignored until they are let go (the key that answered does not go on to press a button).
    void setListening(bool on);
    bool listening() const { return listening_; }

private:
    struct Switch {
        bool down = false;
        bool hit = false;        // went down since the last update
        bool swallowed = false;  // held through the end of a block: reads as up until let go
        void set(bool d) {
            if (d && !down) hit = true;
            if (!d) swallowed = false;
            down = d;
        }
    };
    struct Blocker {
        const void* holder;
        std::uint32_t letThrough;  // bit per action
    };
    struct ActionState {
        bool held = false, pressed = false, released = false;
    };
    struct Finger {
        std::int64_t id;
        int control;  // -1: landed on no control
        float originX, originY, x, y, lastX, lastY;
    };

    static int index(Action a) { return static_cast<int>(a); }
    void updateFromDevices(float unscaledStep);
    const Switch& source(const ButtonSource& s) const;
    Axis2 evaluate(const AxisSource& s, float step) const;
    Axis2 padStick(PadAxis x, PadAxis y) const;
    void rebuildTouchSwitches();
    void swallowHeld();

    InputMap map_;
    std::uint64_t mapVersion_ = 0;
    std::array<Switch, kKeyCount> keys_{};
    std::array<Switch, kMouseButtonCount> mouse_{};
    std::array<Switch, kPadButtonCount> pad_{};
    std::array<float, kPadAxisCount> padAxes_{};
    float mouseDx_ = 0, mouseDy_ = 0;
    std::vector<Finger> fingers_;
    std::vector<Switch> touch_;  // per touch control
    std::vector<TouchView> touchViews_;
    float aspect_ = 16.0f / 9.0f;
    bool touchInUse_ = false;
    bool padInUse_ = false;

    std::array<Switch, kActionCount> scripted_{};
    std::array<Axis2, kAxisCount> scriptedAxes_{};

    std::vector<Blocker> blockers_;

    std::array<ActionState, kActionCount> actions_{};
    std::array<Axis2, kAxisCount> axes_{};

    std::vector<ButtonSource> controlsPressed_;  // this frame's
    std::vector<ButtonSource> pressedSince_;     // since the last update
    bool listening_ = false;
    bool playback_ = false;
    InputFrame next_;
    InputObserver* observer_ = nullptr;
};

// What a prompt calls the control of an action on the device in use: the key ("E", "Space"),
// the pad's button ("B", "Start") or the touch control's label ("In/Out"). Empty when the map
// binds nothing for that device.
std::string controlLabel(const Input& input, Action a);

// The text with every "{action}" (an action's name: "{vehicle}", "{jump}") replaced by its
// controlLabel: "{vehicle} get in" reads "E get in", or "B get in" while a pad is in use.
std::string withControlLabels(std::string_view text, const Input& input);

// What the player sees for a key: "E", "Space", "Esc", "Shift", "F3".
std::string keyLabel(Key k);
// What the player sees for a binding: a key's label, "Left click", the pad's "A" or "RT", a touch
// control's label.
std::string sourceLabel(const ButtonSource& s, const InputMap& map);
// A binding as the input map writes it: "key:space", "mouse:left", "pad:a", "touch:jump".
std::string sourceName(const ButtonSource& s, const InputMap& map);

}  // namespace mb
