/*
 * Carries SDL's keyboard, mouse, controller, touch and window events into the Input service and
 * owns the open game controllers. open readies the controller subsystem and the screen shape, then
 * loads the map. handleEvent translates SDL's codes into the engine's enums and drops those
 * without a counterpart. Controllers are opened as SDL announces them, kept by joystick instance
 * id, and closed on removal or in close, which the destructor also calls.
 */
#include "engine/input/InputSystem.h"

#include <SDL.h>

#include "engine/input/InputMapFile.h"
#include "platform/World.h"

namespace mb {

// Letters, 1 to 9 and F1 to F12 are mapped by their offset, so Key must list each of these runs in
// SDL's order without gaps: SDL_SCANCODE_C lies 2 past SDL_SCANCODE_A and becomes Key::A + 2. For
// a key without a counterpart the result is false and `out` is not written.
bool keyFromScancode(int scancode, Key& out) {
    auto code = static_cast<SDL_Scancode>(scancode);
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        out = static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
        return true;
    }
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        out = static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
        return true;
    }
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) {
        out = static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
        return true;
    }
    switch (code) {
        // SDL numbers the 0 key after 9, so it can't be part of the run that starts at 1.
        case SDL_SCANCODE_0: out = Key::Num0; return true;
        case SDL_SCANCODE_SPACE: out = Key::Space; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: out = Key::Enter; return true;
        case SDL_SCANCODE_ESCAPE: out = Key::Escape; return true;
        case SDL_SCANCODE_TAB: out = Key::Tab; return true;
        case SDL_SCANCODE_BACKSPACE: out = Key::Backspace; return true;
        case SDL_SCANCODE_LSHIFT: out = Key::LeftShift; return true;
        case SDL_SCANCODE_RSHIFT: out = Key::RightShift; return true;
        case SDL_SCANCODE_LCTRL: out = Key::LeftCtrl; return true;
        case SDL_SCANCODE_RCTRL: out = Key::RightCtrl; return true;
        case SDL_SCANCODE_LALT: out = Key::LeftAlt; return true;
        case SDL_SCANCODE_RALT: out = Key::RightAlt; return true;
        case SDL_SCANCODE_UP: out = Key::Up; return true;
        case SDL_SCANCODE_DOWN: out = Key::Down; return true;
        case SDL_SCANCODE_LEFT: out = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
        default: return false;
    }
}

namespace {

// Buttons beyond these three, such as the side buttons, give false and are ignored by handleEvent.
bool mouseButton(Uint8 sdl, MouseButton& out) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        default: return false;
    }
}

// Spelled out case by case, so PadButton need not follow SDL's numbering. Buttons not listed give
// false.
bool padButton(Uint8 sdl, PadButton& out) {
    switch (static_cast<SDL_GameControllerButton>(sdl)) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_GUIDE: out = PadButton::Guide; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        default: return false;
    }
}

bool padAxis(Uint8 sdl, PadAxis& out) {
    switch (static_cast<SDL_GameControllerAxis>(sdl)) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
        default: return false;
    }
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(world), input_(world.service<Input>()) {}

InputSystem::~InputSystem() { close(); }

// May be called again: the subsystem is started only once, to match the single quit in close,
// because SDL counts the starts. After a failure opened_ stays false, so the next call tries
// again. The screen size is set either way.
void InputSystem::openDevices(int screenWidth, int screenHeight) {
    if (!opened_) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            world_.log().warning(std::string("input: no game controllers (") + SDL_GetError() + ")");
        else
            opened_ = true;
    }
    setScreenSize(screenWidth, screenHeight);
}

bool InputSystem::open(const std::string& mapPath, int screenWidth, int screenHeight) {
    openDevices(screenWidth, screenHeight);
    InputMap map;
    std::vector<std::string> errors;
    if (!loadInputMap(mapPath, map, errors)) {
        for (const std::string& e : errors) world_.log().error("input map: " + e);
        // A fresh map is installed on failure, so the bindings of a map loaded earlier do not stay
        // in force.
        input_.setMap(InputMap{});
        return false;
    }
    input_.setMap(std::move(map));
    return true;
}

void InputSystem::close() {
    // The controllers must be closed before the subsystem quits, as their handles belong to it.
    // Clearing the table and opened_ makes a second call do nothing.
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
    controllers_.clear();
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened_ = false;
}

// A size with a zero or negative side is ignored, which avoids a division by zero and keeps the
// last aspect. 1920 by 1080 gives about 1.78.
void InputSystem::setScreenSize(int width, int height) {
    if (width > 0 && height > 0)
        input_.setScreenAspect(static_cast<float>(width) / static_cast<float>(height));
}

void InputSystem::openController(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are passed over here, so added mappings
    // must be in place before this runs.
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        world_.log().warning(std::string("input: a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The device index can shift as devices come and go. The instance id stays with the device
    // while it is connected, and it is what the removal event carries, so it is the key.
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(pad);  // SDL counts opens; keep one
        return;
    }
    controllers_[id] = pad;
    // SDL may return null for the name, which must not reach the string concatenation.
    const char* name = SDL_GameControllerName(pad);
    world_.log().info(std::string("input: game controller ") + (name ? name : "(unnamed)"));
}

void InputSystem::holdKeyQuietly(int scancode) {
    Key k;
    if (keyFromScancode(scancode, k)) input_.holdKeyQuietly(k);
}

void InputSystem::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            // A held key sends further key-down events marked as repeats. Only the first press and
            // the release go on.
            if (e.key.repeat == 0 && keyFromScancode(e.key.keysym.scancode, k))
                input_.setKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton b;
            // SDL can also report touches as mouse events. Those are dropped here, and for the
            // wheel and motion below, because the finger events already deliver the touch and it
            // would count twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && mouseButton(e.button.button, b))
                input_.setMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports the opposite sign, so it is turned back: a y of 1 is passed
            // on as -1.
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                input_.addMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input_.addMouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            break;
        // For this event `which` is a device index; for the removal event below it is an instance
        // id.
        case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = controllers_.find(e.cdevice.which);
            if (it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // Button and axis events are passed on without their controller's id, so this release
            // is not limited to the pad that left.
            input_.releasePad();
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (padButton(e.cbutton.button, b)) input_.setPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis a;
            // SDL's range is -32768 to 32767, so full deflection one way gives exactly 1, the
            // other way about -1.00003, and 16384 about 0.5.
            if (padAxis(e.caxis.axis, a)) input_.setPadAxis(a, static_cast<float>(e.caxis.value) / 32767.0f);
            break;
        }
        // SDL gives finger positions as fractions of the window, the same 0 to 1 scale as the
        // touch rectangles in the input map, so no pixel size is needed.
        case SDL_FINGERDOWN: input_.touchDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
        case SDL_FINGERMOTION: input_.touchMove(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y); break;
        case SDL_FINGERUP: input_.touchUp(e.tfinger.fingerId); break;
        case SDL_WINDOWEVENT:
            // Without focus the window no longer gets the key releases, so a key held at that
            // moment would stay down.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll();
            // SDL sends this event for resizes by the user and by the program alike, with the new
            // width and height in data1 and data2.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) setScreenSize(e.window.data1, e.window.data2);
            break;
        default: break;
    }
}

}  // namespace mb
