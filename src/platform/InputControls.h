#pragma once
// The player's own controls over the shipped input map, and the service the Controls panel
// changes them through.
//
// Per action, the keys, mouse buttons and pad buttons that replace the shipped ones (the action's
// on-screen touch controls stay as shipped); whether the look's up and down are inverted; how
// fast the look turns. Within a group of actions (playing, the menus) a key drives one action
// only, and a key that moves the player drives no other play action.
//
//   InputControls& c = world.service<InputControls>();
//   PlayerControls mine = c.controls();
//   mine.invertY = true;
//   c.change(mine, error);   // the input uses it at once; the engine keeps it for the next run

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace mb {

class World;

struct PlayerControls {
    static constexpr float kMinLookSensitivity = 0.25f;
    static constexpr float kMaxLookSensitivity = 4.0f;

    // An action's keys, mouse buttons and pad buttons; none: as shipped.
    std::array<std::optional<std::vector<ButtonSource>>, kActionCount> actions;
    bool invertY = false;
    float lookSensitivity = 1.0f;  // the shipped look speed times this

    bool operator==(const PlayerControls&) const = default;
};

// Within a group a binding drives one action only: playing (jump ... reset, pause, overlay) and
// the menus (uiUp ... uiBack).
enum class ActionGroup { Play, Menus };
ActionGroup actionGroup(Action a);

// Whether a binding is the player's to change: a key, a mouse button or a pad button.
bool rebindable(const ButtonSource& s);

// The shipped map with the player's controls over it.
InputMap withPlayerControls(const InputMap& shipped, const PlayerControls& controls);

// The action other than `self`, of the same group, that `s` drives in `map`; none when none does.
std::optional<Action> otherActionOf(const InputMap& map, const ButtonSource& s, Action self);
// Whether the move axis reads `s` (then it can't drive a play action as well).
bool moveUses(const InputMap& map, const ButtonSource& s);

// What the player sees for an action in the Controls panel: "Jump", "Fire", "Robot / beast", ...
const char* actionTitle(Action a);

// The world's service: the shipped map, the player's controls and where they are kept.
class InputControls {
public:
    explicit InputControls(World& world);

    // The engine at start-up: the shipped map and the player's controls; the input uses both.
    void setup(InputMap shipped, PlayerControls controls);
    // Keeps the controls for the next run; false with why. None set: kept for this run only.
    using Store = std::function<bool(const PlayerControls& controls, std::string& error)>;
    void setStore(Store store) { store_ = std::move(store); }

    const InputMap& shipped() const { return shipped_; }
    const PlayerControls& controls() const { return controls_; }
    // The input uses `controls` at once; they are stored. False (still in use) when they can't be.
    bool change(PlayerControls controls, std::string& error);

private:
    World& world_;
    InputMap shipped_;
    PlayerControls controls_;
    Store store_;
};

}  // namespace mb
