/*
 * Lays the player's choices over a copy of the shipped input map and answers which action a
 * binding already drives. InputControls holds the shipped map and the player's controls apart, and
 * both setup and change build the merged map from that pair and hand it to the world's Input. The
 * shipped map has to arrive through setup before change can build on it.
 */
#include "platform/InputControls.h"

#include <algorithm>
#include <iterator>

#include "platform/World.h"

namespace mb {

namespace {

constexpr const char* kTitles[] = {
    "Jump",        "Fire",          "Next weapon", "Robot / beast", "Get in or out", "Pause",
    "Frame rate",  "Run",           "Robot / car", "Reset vehicle", "Next view",     "Menu up",
    "Menu down",   "Menu left",     "Menu right",  "Menu press",    "Menu back"};
// This checks the count only; the titles must also stand in the order of the Action values that
// index them.
static_assert(std::size(kTitles) == kActionCount, "a title for every action");

}  // namespace

ActionGroup actionGroup(Action a) {
    // Relies on every menu action standing from UiUp onward in the enum, and every play action
    // before it.
    return static_cast<int>(a) >= static_cast<int>(Action::UiUp) ? ActionGroup::Menus : ActionGroup::Play;
}

bool rebindable(const ButtonSource& s) { return s.device != ButtonSource::Device::Touch; }

const char* actionTitle(Action a) { return kTitles[static_cast<int>(a)]; }

InputMap withPlayerControls(const InputMap& shipped, const PlayerControls& c) {
    InputMap map = shipped;
    for (int a = 0; a < kActionCount; ++a) {
        const std::optional<std::vector<ButtonSource>>& mine = c.actions[static_cast<std::size_t>(a)];
        // No entry keeps the shipped bindings, while an empty list takes them away and leaves just
        // the touch controls.
        if (!mine) continue;
        std::vector<ButtonSource>& list = map.buttons[static_cast<std::size_t>(a)];
        // Set aside first, because `list` is cleared in place below.
        std::vector<ButtonSource> touch;
        for (const ButtonSource& s : list)
            if (!rebindable(s)) touch.push_back(s);
        list.clear();
        for (const ButtonSource& s : *mine)
            if (rebindable(s)) list.push_back(s);
        list.insert(list.end(), touch.begin(), touch.end());
    }
    const float k = std::clamp(c.lookSensitivity, PlayerControls::kMinLookSensitivity,
                               PlayerControls::kMaxLookSensitivity);
    for (AxisSource& s : map[Axis::Look].sources) {
        s.scale *= k;
        // Flips rather than sets: a source shipped inverted turns upright when the player inverts.
        s.invertY = s.invertY != c.invertY;
    }
    return map;
}

std::optional<Action> otherActionOf(const InputMap& map, const ButtonSource& s, Action self) {
    for (int a = 0; a < kActionCount; ++a) {
        const Action other = static_cast<Action>(a);
        // A key may serve both groups, so Fire and Menu press can share one.
        if (other == self || actionGroup(other) != actionGroup(self)) continue;
        const std::vector<ButtonSource>& list = map.buttons[static_cast<std::size_t>(a)];
        if (std::find(list.begin(), list.end(), s) != list.end()) return other;
    }
    return std::nullopt;
}

bool moveUses(const InputMap& map, const ButtonSource& s) {
    for (const AxisSource& a : map.axes[static_cast<int>(Axis::Move)].sources)
        if (a.kind == AxisSource::Kind::Buttons && (a.left == s || a.right == s || a.down == s || a.up == s))
            return true;
    return false;
}

InputControls::InputControls(World& world) : world_(world) {}

void InputControls::setup(InputMap shipped, PlayerControls controls) {
    shipped_ = std::move(shipped);
    controls_ = std::move(controls);
    world_.service<Input>().setMap(withPlayerControls(shipped_, controls_));
}

bool InputControls::change(PlayerControls controls, std::string& error) {
    controls_ = std::move(controls);
    // Starts from the shipped map again, so a sensitivity of 2 set twice still doubles the speed
    // once.
    world_.service<Input>().setMap(withPlayerControls(shipped_, controls_));
    if (!store_) return true;
    return store_(controls_, error);
}

}  // namespace mb
