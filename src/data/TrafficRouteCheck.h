#pragma once
// Checks of a play scene's traffic that need the scene built. Run by `morphbot check` on a scene
// with a level manager.
//
// - The game's play scene (`playScene`: "gameplay" of the build list; test scenes with a level
//   manager may go without) has traffic: at least one WaypointPath that a mover on an object
//   tagged "traffic" follows.
// - No traffic path runs where a level needs the road: through the trigger of one of the level's
//   objective zones (its cars would drive through the bay the player parks in), over the level's
//   start marker (they would run into the robot as the level starts), or over the spot where one
//   of the level's vehicles waits (they would stop behind it for good). A path in the city runs in
//   every level; a path inside a level's mission set-up runs in that level only, so a level file
//   can bring traffic of its own that keeps clear of its zones.
//
// A path is taken as its lane: the line through its points, 1.5 m to either side (what a car's
// width and its stopping zone need); a start marker counts with the robot's half metre round it.

#include <string>
#include <vector>

#include "data/Diagnostic.h"

namespace mb {

class World;

// The world holds the built scene of `file` (its objects awakened, nothing started).
std::vector<Diagnostic> checkTrafficRoutes(World& world, const std::string& file, bool playScene);

}  // namespace mb
