#pragma once
// Scenario verbs that play as a player does, through the devices and the input map
// (assets/input.json): keys, mouse buttons, gamepad buttons and mouse motion.
//
//   key CONTROL down|up        holds a control down, or lets it go
//   hold CONTROL SECONDS       holds it for that long, then lets go
//   tap CONTROL                down for one frame, then up
//   mouse DX DY                moves the mouse by that many pixels (y down) at the next frame
//
// A CONTROL is a key by its input-map name ("w", "space", "escape", "leftshift") or "key:w",
// "mouse:left", "pad:start".
//
// And how a body moves, for `expect`: `speed` (metres per second; a vehicle's along its forward
// axis, negative in reverse; a character's across the ground; else its rigid body's), `height`
// (its world y), `heading` (degrees about the up axis, 0 along +z, 90 along +x), `upright` (its up
// axis within 45 degrees of the world's) and `grounded` (a character on the ground, a vehicle
// with a wheel on it).

#include <optional>
#include <string>
#include <vector>

#include "scenario/Scenario.h"
#include "scenario/ScenarioCheck.h"

namespace mb {

bool verbKey(const std::vector<ScenarioWord>& args, ScenarioStep& step, std::string& error);
bool verbHold(const std::vector<ScenarioWord>& args, ScenarioStep& step, std::string& error);
bool verbTap(const std::vector<ScenarioWord>& args, ScenarioStep& step, std::string& error);
bool verbMouse(const std::vector<ScenarioWord>& args, ScenarioStep& step, std::string& error);

class GameObject;
// The kind of value of a motion subject ("speed", ...); none when `subject` is not one.
std::optional<ValueKind> motionKind(const std::string& subject);
CheckValue motionValue(const std::string& subject, GameObject& object);

}  // namespace mb
