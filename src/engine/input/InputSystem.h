#pragma once
// Turns SDL's events into the game's input state (platform/Input.h): keys, mouse, game
// controllers and fingers. A world service (world.service<InputSystem>()); it creates the
// world's Input service, which updates itself at the start of every frame.
//
//   auto& input = world.service<InputSystem>();
//   input.open(assetDir + "/input.json", width, height);  // controllers on, the map loaded
//   ... for every SDL event: input.handleEvent(event);
//
// Mouse events that SDL makes up from touches are left out: fingers arrive as touches.

#include <string>
#include <unordered_map>

#include "platform/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace mb {

class World;

class InputSystem {
public:
    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Opens the game controllers and loads the map. False (with a log line per bad entry) when
    // the map can't be loaded; the devices still work then, with no bindings.
    bool open(const std::string& mapPath, int screenWidth, int screenHeight);
    // Opens the game controllers only: the game has loaded its map (with the player's controls).
    void openDevices(int screenWidth, int screenHeight);
    void close();

    void handleEvent(const SDL_Event& event);
    // A key that is down but must not count as a press (see Input::holdKeyQuietly).
    void holdKeyQuietly(int scancode);
    void setScreenSize(int width, int height);

    Input& input() { return input_; }

private:
    void openController(int deviceIndex);

    World& world_;
    Input& input_;
    std::unordered_map<int, _SDL_GameController*> controllers_;  // by joystick instance id
    bool opened_ = false;
};

// The game's key for an SDL scancode; false when the game has no such key.
bool keyFromScancode(int scancode, Key& out);

}  // namespace mb
