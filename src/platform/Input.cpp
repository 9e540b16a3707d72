/*
 * Turns keyboard, mouse, gamepad, touch and scripted input into the state of actions and axes for
 * each frame, and translates controls to and from text. The device setters only note switches,
 * positions and motion as events arrive; update(), which the world runs in its input phase,
 * resolves them through the map and then clears what belongs to one frame. Blockers and listening
 * hold the results back, and a swallowed switch reads as up until it is let go. During playback a
 * supplied InputFrame takes the devices' place, and the observer is told of the result either way.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/World.h"

namespace mb {

namespace {

// The position is the link to the enum: actionName() indexes with the Action's value and
// actionFromName() casts the found position back, so the order must match Action's.
constexpr const char* kActionNames[kActionCount] = {
    "jump", "fire", "switchWeapon", "changeForm", "vehicle", "pause", "overlay", "run", "carForm", "reset", "nextCamera",
    "uiUp", "uiDown", "uiLeft", "uiRight", "uiSubmit", "uiBack"};
constexpr const char* kAxisNames[kAxisCount] = {"move", "look"};

// In the order of Key's values, as names and codes are converted by position. keyLabel() also
// makes its default label from these texts.
constexpr const char* kKeyNames[kKeyCount] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "space", "enter", "escape", "tab", "backspace",
    "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt", "rightalt",
    "up", "down", "left", "right"};

constexpr const char* kMouseNames[kMouseButtonCount] = {"left", "middle", "right", "wheelup",
                                                        "wheeldown"};

// The triggers are listed as buttons although they arrive as axes; setPadAxis() presses them.
constexpr const char* kPadNames[kPadButtonCount] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
    "rightshoulder", "dpadup", "dpaddown", "dpadleft", "dpadright", "lefttrigger",
    "righttrigger"};

// Gives the position of an exact match, or -1. Case matters: "space" is found, "Space" is not.
template <std::size_t N>
int findName(const char* const (&names)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

// A trigger counts as pressed strictly above this: 0.5 is still up, 0.51 is down.
constexpr float kTriggerThreshold = 0.5f;

// Shortens a vector to max and keeps its direction: (3, 4) with max 1 has length 5 and becomes
// (0.6, 0.8). Shorter ones pass unchanged.
Axis2 clampLength(Axis2 v, float max) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len <= max || len == 0.0f) return v;
    return {v.x * max / len, v.y * max / len};
}

// Splits "device:name"; false when there is no colon.
bool split(std::string_view text, std::string_view& device, std::string_view& name) {
    // Only the first colon separates, so "touch:a:b" gives the device "touch" and the name "a:b".
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    device = text.substr(0, colon);
    name = text.substr(colon + 1);
    return true;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

const char* actionName(Action a) { return kActionNames[static_cast<int>(a)]; }
const char* axisName(Axis a) { return kAxisNames[static_cast<int>(a)]; }

// Relies on the menu actions lying side by side in Action, from UiUp to UiBack. One added outside
// that range would be blocked like a play action.
bool isMenuAction(Action a) { return a >= Action::UiUp && a <= Action::UiBack; }

std::optional<Action> actionFromName(std::string_view name) {
    int i = findName(kActionNames, name);
    if (i < 0) return std::nullopt;
    return static_cast<Action>(i);
}

std::optional<Axis> axisFromName(std::string_view name) {
    int i = findName(kAxisNames, name);
    if (i < 0) return std::nullopt;
    return static_cast<Axis>(i);
}

const char* keyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

std::optional<Key> keyFromName(std::string_view name) {
    int i = findName(kKeyNames, name);
    if (i < 0) return std::nullopt;
    return static_cast<Key>(i);
}

std::optional<MouseButton> mouseButtonFromName(std::string_view name) {
    int i = findName(kMouseNames, name);
    if (i < 0) return std::nullopt;
    return static_cast<MouseButton>(i);
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
    int i = findName(kPadNames, name);
    if (i < 0) return std::nullopt;
    return static_cast<PadButton>(i);
}

// The result indexes map.touch, and with it touch_ and touchViews_, which setMap() sizes alike. Of
// two controls with the same name, the first is found.
int InputMap::touchIndex(std::string_view name) const {
    for (std::size_t i = 0; i < touch.size(); ++i)
        if (touch[i].name == name) return static_cast<int>(i);
    return -1;
}

// Turns text such as "key:space" into a device and a code. For touch the code is a position in
// this map's list, so the source is valid only with that map. The error is written only when
// nothing is returned.
std::optional<ButtonSource> parseButtonSource(std::string_view text, const InputMap& map,
                                              std::string& error) {
    std::string_view device, name;
    if (!split(text, device, name)) {
        error = "expected \"device:name\" (key, mouse, pad or touch), found " + quoted(text);
        return std::nullopt;
    }
    if (device == "key") {
        if (auto k = keyFromName(name)) return ButtonSource{ButtonSource::Device::Key, static_cast<int>(*k)};
        error = "unknown key " + quoted(name);
    } else if (device == "mouse") {
        if (auto b = mouseButtonFromName(name))
            return ButtonSource{ButtonSource::Device::Mouse, static_cast<int>(*b)};
        error = "unknown mouse button " + quoted(name) + " (left, middle, right, wheelup, wheeldown)";
    } else if (device == "pad") {
        if (auto b = padButtonFromName(name))
            return ButtonSource{ButtonSource::Device::Pad, static_cast<int>(*b)};
        error = "unknown gamepad button " + quoted(name);
    } else if (device == "touch") {
        int i = map.touchIndex(name);
        // The kind is looked up only after the name is found, because -1 can't be used as an
        // index.
        if (i < 0) {
            error = "no touch control named " + quoted(name);
        } else if (map.touch[static_cast<std::size_t>(i)].kind != TouchControl::Kind::Button) {
            error = "touch control " + quoted(name) + " is not a button";
        } else {
            return ButtonSource{ButtonSource::Device::Touch, i};
        }
    } else {
        error = "unknown device " + quoted(device) + " (key, mouse, pad or touch)";
    }
    return std::nullopt;
}

// Sticks and mouse motion must match the whole text; only "touch:" is followed by a free name.
// Sources made of four buttons are not read here.
std::optional<AxisSource> parseStickSource(std::string_view text, const InputMap& map,
                                           std::string& error) {
    AxisSource s;
    if (text == "pad:leftstick") {
        s.kind = AxisSource::Kind::PadLeftStick;
    } else if (text == "pad:rightstick") {
        s.kind = AxisSource::Kind::PadRightStick;
    } else if (text == "mouse:motion") {
        s.kind = AxisSource::Kind::MouseMotion;
    } else if (text.starts_with("touch:")) {
        std::string_view name = text.substr(6);
        int i = map.touchIndex(name);
        if (i < 0) {
            error = "no touch control named " + quoted(name);
            return std::nullopt;
        }
        if (map.touch[static_cast<std::size_t>(i)].kind == TouchControl::Kind::Button) {
            error = "touch control " + quoted(name) + " is a button, not a stick or drag area";
            return std::nullopt;
        }
        s.kind = AxisSource::Kind::Touch;
        s.touch = i;
    } else {
        error = "expected pad:leftstick, pad:rightstick, mouse:motion or touch:NAME, found " +
                quoted(text);
        return std::nullopt;
    }
    return s;
}

// ---- Input ----

Input::Input(World& world) {
    // The system keeps a pointer to this Input, so the Input must stay in place for as long as the
    // world runs it. The unscaled step reaches only axis sources that are scaled per second.
    world.addSystem(SystemPhase::Input, [this](World& w) { update(w.time().unscaledDeltaTime()); });
}

// Fingers are forgotten because each holds a control's position in the old list. One still on the
// screen does nothing until it touches down again.
void Input::setMap(InputMap map) {
    map_ = std::move(map);
    ++mapVersion_;
    fingers_.clear();
    touch_.assign(map_.touch.size(), Switch{});
    touchViews_.assign(map_.touch.size(), TouchView{});
}

// The holder is only an identity to compare. Blocking again with the same holder replaces its mask
// instead of adding a second entry, so one unblock() is enough. Each allowed action sets one bit:
// indices 0 and 3 give the mask 9.
void Input::block(const void* holder, std::vector<Action> letThrough) {
    std::uint32_t mask = 0;
    for (Action a : letThrough) mask |= 1u << index(a);
    for (Blocker& b : blockers_)
        if (b.holder == holder) {
            b.letThrough = mask;
            return;
        }
    blockers_.push_back(Blocker{holder, mask});
}

void Input::unblock(const void* holder) {
    auto gone = std::remove_if(blockers_.begin(), blockers_.end(), [&](const Blocker& b) { return b.holder == holder; });
    // An unknown holder changes nothing, so a repeated unblock() can't swallow controls that are
    // in use by then.
    if (gone == blockers_.end()) return;
    blockers_.erase(gone, blockers_.end());
    // Without this, a button still held from the panel would act in the game at the next update.
    // It has to be let go first.
    swallowHeld();
    // The rest of this frame plays nothing: the press that let go was meant for the panel.
    for (int a = 0; a < kActionCount; ++a)
        if (!isMenuAction(static_cast<Action>(a))) actions_[static_cast<std::size_t>(a)] = ActionState{};
    axes_ = {};
}

// An action must be let through by every blocker, so the strictest one decides. Menu actions pass
// regardless, or a blocking panel couldn't be operated.
bool Input::reaches(Action a) const {
    if (isMenuAction(a)) return true;
    for (const Blocker& b : blockers_)
        if (!(b.letThrough & (1u << index(a)))) return false;
    return true;
}

// Marks what is down or was hit since the last update. Readers treat a marked switch as up, and
// updateFromDevices() removes the mark at the end of a frame in which the switch is no longer
// down.
void Input::swallowHeld() {
    auto swallow = [](auto& switches) {
        for (Switch& s : switches)
            if (s.down || s.hit) s.swallowed = true;
    };
    swallow(keys_);
    swallow(mouse_);
    swallow(pad_);
    swallow(touch_);
    swallow(scripted_);
}

void Input::press(Action a) { scripted_[index(a)].set(true); }
void Input::release(Action a) { scripted_[index(a)].set(false); }

// Sets the hit without holding the switch down, so the next update reports the action as pressed
// and released in the same frame, if it was up before.
void Input::tap(Action a) {
    scripted_[index(a)].hit = true;
}

// Stays in force on each update until it is set again or cleared, and is added to what the devices
// give.
void Input::setAxis(Axis a, Axis2 value) { scriptedAxes_[static_cast<int>(a)] = value; }

void Input::clearScripted() {
    scripted_ = {};
    scriptedAxes_ = {};
}

void Input::setKey(Key k, bool down) {
    Switch& s = keys_[static_cast<int>(k)];
    // Only the change from up to down is noted, so repeated "down" events for a held key give one
    // entry in the list of pressed controls.
    if (down && !s.down) pressedSince_.push_back({ButtonSource::Device::Key, static_cast<int>(k)});
    s.set(down);
    // The last device used decides which control controlLabel() names; a key going down switches
    // it back to keyboard and mouse.
    if (down) touchInUse_ = padInUse_ = false;
}

// Makes a key count as held without a press. The actions bound to it are set to held as well:
// otherwise the next update would see them go from up to held and report a press.
void Input::holdKeyQuietly(Key k) {
    Switch& key = keys_[static_cast<int>(k)];
    if (key.down) return;
    key.down = true;
    for (int a = 0; a < kActionCount; ++a)
        for (const ButtonSource& s : map_.buttons[static_cast<std::size_t>(a)])
            if (s.device == ButtonSource::Device::Key && s.code == static_cast<int>(k))
                actions_[static_cast<std::size_t>(a)].held = true;
}

void Input::setMouseButton(MouseButton b, bool down) {
    Switch& s = mouse_[static_cast<int>(b)];
    if (down && !s.down) pressedSince_.push_back({ButtonSource::Device::Mouse, static_cast<int>(b)});
    s.set(down);
    if (down) touchInUse_ = padInUse_ = false;
}

void Input::addMouseWheel(int steps) {
    if (steps == 0) return;
    MouseButton b = steps > 0 ? MouseButton::WheelUp : MouseButton::WheelDown;
    // A wheel step has no "up" event, so it is a hit that lasts one update. Several steps before
    // that update still make a single press.
    mouse_[static_cast<int>(b)].hit = true;
    pressedSince_.push_back({ButtonSource::Device::Mouse, static_cast<int>(b)});
}

// Events add up until the next update reads the sum and sets it back to zero.
void Input::addMouseMotion(float dx, float dy) {
    mouseDx_ += dx;
    mouseDy_ += dy;
}

void Input::setPadButton(PadButton b, bool down) {
    Switch& s = pad_[static_cast<int>(b)];
    if (down && !s.down) pressedSince_.push_back({ButtonSource::Device::Pad, static_cast<int>(b)});
    s.set(down);
    if (down) {
        touchInUse_ = false;
        padInUse_ = true;
    }
}

void Input::setPadAxis(PadAxis a, float value) {
    padAxes_[static_cast<int>(a)] = std::clamp(value, -1.0f, 1.0f);
    // Only a clear push makes the gamepad the device in use; a stick resting slightly off centre
    // does not.
    if (std::fabs(value) > 0.5f) {
        touchInUse_ = false;
        padInUse_ = true;
    }
    // The trigger's button follows its axis with every new value, so falling back to the threshold
    // or below releases it.
    if (a == PadAxis::LeftTrigger)
        setPadButton(PadButton::LeftTrigger, value > kTriggerThreshold);
    if (a == PadAxis::RightTrigger)
        setPadButton(PadButton::RightTrigger, value > kTriggerThreshold);
}

void Input::touchDown(std::int64_t finger, float x, float y) {
    touchUp(finger);  // a lost "up" must not leave the finger stuck
    touchInUse_ = true;
    padInUse_ = false;
    int control = -1;
    // The first control in the map's order that contains the point wins where areas overlap; the
    // edges belong to it.
    for (std::size_t i = 0; i < map_.touch.size(); ++i) {
        const TouchControl& c = map_.touch[i];
        if (x >= c.x && x <= c.x + c.width && y >= c.y && y <= c.y + c.height) {
            control = static_cast<int>(i);
            break;
        }
    }
    // The control is settled at touch-down. A finger that lands on none keeps -1, and sliding onto
    // a button later doesn't press it.
    fingers_.push_back(Finger{finger, control, x, y, x, y, x, y});
    rebuildTouchSwitches();
}

// The finger keeps its control even when it leaves the area, so a stick can be dragged past its
// edge.
void Input::touchMove(std::int64_t finger, float x, float y) {
    for (Finger& f : fingers_)
        if (f.id == finger) {
            f.x = x;
            f.y = y;
        }
    rebuildTouchSwitches();
}

void Input::touchUp(std::int64_t finger) {
    auto gone = std::remove_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& f) { return f.id == finger; });
    if (gone == fingers_.end()) return;
    fingers_.erase(gone, fingers_.end());
    rebuildTouchSwitches();
}

// Derives every touch switch from the fingers that are down, so a control under two fingers stays
// held when one lifts. The finger that came first supplies the view's origin and position.
void Input::rebuildTouchSwitches() {
    for (std::size_t i = 0; i < touch_.size(); ++i) {
        TouchView view;
        for (const Finger& f : fingers_)
            if (f.control == static_cast<int>(i)) {
                view = TouchView{true, f.originX, f.originY, f.x, f.y};
                break;
            }
        touch_[i].set(view.held);
        touchViews_[i] = view;
    }
}

void Input::setScreenAspect(float widthOverHeight) {
    // A zero or negative ratio is ignored and the last good one stays.
    if (widthOverHeight > 0.0f) aspect_ = widthOverHeight;
}

// Covers keys, mouse buttons, gamepad and touch. Scripted presses stay; clearScripted() ends
// those.
void Input::releaseAll() {
    for (Switch& s : keys_) s.set(false);
    for (Switch& s : mouse_) s.set(false);
    releasePad();
    fingers_.clear();
    rebuildTouchSwitches();
}

void Input::releasePad() {
    for (Switch& s : pad_) s.set(false);
    // An axis holds its last value until a new one arrives, so a pushed stick has to be zeroed
    // here.
    padAxes_ = {};
}

// Finds the switch behind a source. A code out of range, such as a touch position the map no
// longer has, and a swallowed switch both give one that is up, so callers need no check.
const Input::Switch& Input::source(const ButtonSource& s) const {
    static const Switch none;
    auto at = [&](const auto& arr) -> const Switch& {
        if (s.code < 0 || static_cast<std::size_t>(s.code) >= arr.size()) return none;
        return arr[static_cast<std::size_t>(s.code)];
    };
    const Switch* sw = &none;
    switch (s.device) {
        case ButtonSource::Device::Key: sw = &at(keys_); break;
        case ButtonSource::Device::Mouse: sw = &at(mouse_); break;
        case ButtonSource::Device::Pad: sw = &at(pad_); break;
        case ButtonSource::Device::Touch: sw = &at(touch_); break;
    }
    return sw->swallowed ? none : *sw;
}

Axis2 Input::padStick(PadAxis ax, PadAxis ay) const {
    // The hardware's y points down; ours up.
    Axis2 v{padAxes_[static_cast<int>(ax)], -padAxes_[static_cast<int>(ay)]};
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    // The cap of 0.95 keeps the divisor below at 0.05 or more.
    float dead = std::clamp(map_.deadZone, 0.0f, 0.95f);
    if (len <= dead) return {};
    // Stretches what lies beyond the dead zone over the full range, so movement starts at zero
    // instead of jumping: with a dead zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    // The length is cut to 1 because a diagonal can reach about 1.41.
    float scaled = (std::min(len, 1.0f) - dead) / (1.0f - dead);
    return {v.x / len * scaled, v.y / len * scaled};
}

Axis2 Input::evaluate(const AxisSource& s, float step) const {
    Axis2 v;
    switch (s.kind) {
        case AxisSource::Kind::Buttons: {
            auto on = [&](const ButtonSource& b) { return source(b).down ? 1.0f : 0.0f; };
            // Opposite buttons held together cancel out. Only held switches count here, so a tap
            // between two frames moves no axis.
            v = {on(s.right) - on(s.left), on(s.up) - on(s.down)};
            break;
        }
        case AxisSource::Kind::PadLeftStick: v = padStick(PadAxis::LeftX, PadAxis::LeftY); break;
        case AxisSource::Kind::PadRightStick: v = padStick(PadAxis::RightX, PadAxis::RightY); break;
        case AxisSource::Kind::MouseMotion: v = {mouseDx_, -mouseDy_}; break;
        case AxisSource::Kind::Touch: {
            // A position outside the map's list leaves the value at zero.
            if (s.touch < 0 || static_cast<std::size_t>(s.touch) >= map_.touch.size()) break;
            const TouchControl& c = map_.touch[static_cast<std::size_t>(s.touch)];
            for (const Finger& f : fingers_) {
                if (f.control != s.touch) continue;
                if (c.kind == TouchControl::Kind::Stick) {
                    float r = c.radius > 0.0f ? c.radius : 0.1f;
                    // Measured from where the finger landed, not from the control's centre. The
                    // aspect ratio brings x to the same unit as y: at aspect 2 and radius 0.2,
                    // moving 0.05 to the right gives 0.05 * 2 / 0.2 = 0.5.
                    v = clampLength({(f.x - f.originX) * aspect_ / r, -(f.y - f.originY) / r}, 1.0f);
                } else {
                    // A drag area gives the movement since the last update, so a finger that rests
                    // gives zero.
                    v = {(f.x - f.lastX) * aspect_, -(f.y - f.lastY)};
                }
                break;
            }
            break;
        }
    }
    if (s.invertY) v.y = -v.y;
    // A rate is multiplied by the step: a scale of 90 over 0.02 seconds adds at most 1.8 for a
    // full push. Without perSecond the scale applies once per update.
    float k = s.scale * (s.perSecond ? step : 1.0f);
    return {v.x * k, v.y * k};
}

namespace {

// One bit for each action in 32 bits, which limits the number of actions to 32.
std::uint32_t bit(int action) { return std::uint32_t{1} << action; }

}  // namespace

// Packs the current state into the form that playback takes back in: actions 0 and 2 held give
// held = 5.
InputFrame Input::frame() const {
    InputFrame f;
    for (int a = 0; a < kActionCount; ++a) {
        const ActionState& st = actions_[static_cast<std::size_t>(a)];
        if (st.held) f.held |= bit(a);
        if (st.pressed) f.pressed |= bit(a);
        if (st.released) f.released |= bit(a);
    }
    f.axes = axes_;
    f.touchInUse = touchInUse_;
    f.padInUse = padInUse_;
    f.controlsPressed = controlsPressed_;
    return f;
}

void Input::setListening(bool on) {
    // The key that was just chosen is usually still down; swallowing it keeps it from acting in
    // the game until it is let go.
    if (listening_ && !on) swallowHeld();
    listening_ = on;
}

void Input::setPlayback(bool on) {
    playback_ = on;
    // Starts from an empty frame, so nothing left over from an earlier playback is replayed.
    next_ = InputFrame{};
}

void Input::update(float unscaledStep) {
    // The devices are not consulted at all here: the supplied frame sets actions, axes and the
    // device in use.
    if (playback_) {
        for (int a = 0; a < kActionCount; ++a) {
            ActionState& st = actions_[static_cast<std::size_t>(a)];
            st.held = (next_.held & bit(a)) != 0;
            st.pressed = (next_.pressed & bit(a)) != 0;
            st.released = (next_.released & bit(a)) != 0;
        }
        axes_ = next_.axes;
        touchInUse_ = next_.touchInUse;
        padInUse_ = next_.padInUse;
        controlsPressed_ = std::move(next_.controlsPressed);
        // A frame is used once. If no new one is supplied before the next update, that update
        // reads as nothing held.
        next_ = InputFrame{};
        pressedSince_.clear();
        if (observer_) observer_->inputRead(frame());
        return;
    }
    updateFromDevices(unscaledStep);
    // Presses gathered since the last update become this frame's list; the swap hands the old
    // list's storage back for the next round.
    controlsPressed_.swap(pressedSince_);
    pressedSince_.clear();
    if (observer_) observer_->inputRead(frame());
}

// Actions and axes must both be read before the clean-up at the end, which clears the hits and
// motion they depend on.
void Input::updateFromDevices(float unscaledStep) {
    for (int a = 0; a < kActionCount; ++a) {
        const Switch& scripted = scripted_[static_cast<std::size_t>(a)];
        bool held = scripted.down && !scripted.swallowed;
        bool hit = scripted.hit && !scripted.swallowed;
        for (const ButtonSource& s : map_.buttons[static_cast<std::size_t>(a)]) {
            const Switch& sw = source(s);
            held = held || sw.down;
            hit = hit || sw.hit;
        }
        // An action that was held when a blocker arrives drops to not held here, so the game sees
        // it released instead of stuck.
        if (!reaches(static_cast<Action>(a))) held = hit = false;
        if (listening_) held = hit = false;  // the key goes to the Controls panel only
        ActionState& st = actions_[static_cast<std::size_t>(a)];
        bool was = st.held;
        // A press and release between two frames still counts: pressed and released together.
        st.pressed = !was && (held || hit);
        // The second case is the tap: from up, a hit without a hold gives pressed and released
        // together. An action held before and still held gives neither.
        st.released = (was && !held) || (!was && hit && !held);
        st.held = held;
    }

    for (int a = 0; a < kAxisCount; ++a) {
        const AxisBinding& binding = map_.axes[static_cast<std::size_t>(a)];
        // All sources add up, so a key and a stick both pushed right give 2, which the clamp
        // brings back to 1. Axes without clampToUnit keep the whole sum.
        Axis2 sum = scriptedAxes_[static_cast<std::size_t>(a)];
        for (const AxisSource& s : binding.sources) {
            Axis2 v = evaluate(s, unscaledStep);
            sum.x += v.x;
            sum.y += v.y;
        }
        axes_[static_cast<std::size_t>(a)] = binding.clampToUnit ? clampLength(sum, 1.0f) : sum;
        // Any blocker stops the axes entirely, since its mask lets through only actions.
        if (blocked() || listening_) axes_[static_cast<std::size_t>(a)] = {};
    }

    // Edges and motion are per frame; a swallowed control that is up again counts from now on.
    auto endFrame = [](auto& switches) {
        for (Switch& s : switches) {
            s.hit = false;
            if (!s.down) s.swallowed = false;
        }
    };
    endFrame(keys_);
    endFrame(mouse_);
    endFrame(pad_);
    endFrame(touch_);
    endFrame(scripted_);
    mouseDx_ = mouseDy_ = 0.0f;
    for (Finger& f : fingers_) {
        // Moves the reference for drag areas up to the present position, so each movement is
        // counted once.
        f.lastX = f.x;
        f.lastY = f.y;
    }
}

namespace {

// In the same order as kPadNames, since sourceLabel() and sourceName() index both with the same
// code.
constexpr const char* kPadLabels[kPadButtonCount] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "L3", "R3", "LB", "RB",
    "D-pad up", "D-pad down", "D-pad left", "D-pad right", "LT", "RT"};

constexpr const char* kMouseLabels[kMouseButtonCount] = {"Left click", "Middle click", "Right click", "Wheel up",
                                                         "Wheel down"};

}  // namespace

// Names that need more than capitals are listed; the rest are the key's name in upper case, so
// "f3" becomes "F3". The left modifier keys get the plain name, and only the right ones mention
// their side.
std::string keyLabel(Key k) {
    switch (k) {
        case Key::Space: return "Space";
        case Key::Enter: return "Enter";
        case Key::Escape: return "Esc";
        case Key::Tab: return "Tab";
        case Key::Backspace: return "Backspace";
        case Key::LeftShift: return "Shift";
        case Key::RightShift: return "Right Shift";
        case Key::LeftCtrl: return "Ctrl";
        case Key::RightCtrl: return "Right Ctrl";
        case Key::LeftAlt: return "Alt";
        case Key::RightAlt: return "Right Alt";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        default: break;
    }
    std::string s(keyName(k));  // "a", "7", "f3"
    // The cast to unsigned char is needed because toupper() is undefined for negative values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The text shown to a player. A code out of range gives an empty string; a touch control brings
// its label from the map.
std::string sourceLabel(const ButtonSource& s, const InputMap& map) {
    auto in = [&](int count) { return s.code >= 0 && s.code < count; };
    switch (s.device) {
        case ButtonSource::Device::Key:
            return in(kKeyCount) ? keyLabel(static_cast<Key>(s.code)) : std::string();
        case ButtonSource::Device::Mouse: return in(kMouseButtonCount) ? kMouseLabels[s.code] : "";
        case ButtonSource::Device::Pad: return in(kPadButtonCount) ? kPadLabels[s.code] : "";
        case ButtonSource::Device::Touch:
            return in(static_cast<int>(map.touch.size())) ? map.touch[static_cast<std::size_t>(s.code)].label : "";
    }
    return {};
}

// The reverse of parseButtonSource(): a valid source gives text that reads back as the same
// control, provided touch names are unique. A code out of range gives a "?" name.
std::string sourceName(const ButtonSource& s, const InputMap& map) {
    auto in = [&](int count) { return s.code >= 0 && s.code < count; };
    switch (s.device) {
        case ButtonSource::Device::Key: return in(kKeyCount) ? std::string("key:") + kKeyNames[s.code] : "key:?";
        case ButtonSource::Device::Mouse:
            return in(kMouseButtonCount) ? std::string("mouse:") + kMouseNames[s.code] : "mouse:?";
        case ButtonSource::Device::Pad: return in(kPadButtonCount) ? std::string("pad:") + kPadNames[s.code] : "pad:?";
        case ButtonSource::Device::Touch:
            return in(static_cast<int>(map.touch.size())) ? "touch:" + map.touch[static_cast<std::size_t>(s.code)].name
                                                          : "touch:?";
    }
    return {};
}

// Prefers the device in use, but falls through when the action has no control there: with a
// gamepad in use and only a key bound, the key is named. The result is empty when no binding fits,
// as for an action with only a gamepad button while the keyboard is in use.
std::string controlLabel(const Input& input, Action a) {
    using Device = ButtonSource::Device;
    const InputMap& map = input.map();
    const std::vector<ButtonSource>& list = map.buttons[static_cast<std::size_t>(a)];
    auto first = [&](Device d) -> const ButtonSource* {
        for (const ButtonSource& s : list)
            if (s.device == d) return &s;
        return nullptr;
    };
    if (input.touchInUse())
        if (const ButtonSource* s = first(Device::Touch)) return sourceLabel(*s, map);
    if (input.padInUse())
        if (const ButtonSource* s = first(Device::Pad)) return sourceLabel(*s, map);
    // The keyboard's or the mouse's, whichever the map names first.
    for (const ButtonSource& s : list)
        if (s.device == Device::Key || s.device == Device::Mouse) return sourceLabel(s, map);
    return {};
}

// Replaces each action name in braces with its control: "Press {jump}" becomes "Press Space" when
// space is the control to show.
std::string withControlLabels(std::string_view text, const Input& input) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t open = text.find('{', at);
        std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        // An opening brace without a closing one ends the search, and the rest is copied as it
        // stands.
        if (close == std::string_view::npos) break;
        std::optional<Action> a = actionFromName(text.substr(open + 1, close - open - 1));
        // For a known action the copy stops before the brace; for an unknown name it includes the
        // braces, so other bracketed text survives. A known action without a control leaves
        // nothing in its place.
        out.append(text.substr(at, (a ? open : close + 1) - at));
        if (a) out += controlLabel(input, *a);
        at = close + 1;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace mb
