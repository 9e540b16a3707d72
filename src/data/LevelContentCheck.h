#pragma once
// Checks of a play scene's levels that need the scene built: what each level's mission set-up can
// deliver and where its player starts. Run by `morphbot check` on a scene with a level manager.
//
// - A level's target count must not be more than its set-up can deliver: one per objective zone
//   (level1, level2, levelplane, CarDetection2, truckDetection, CarDetection, CarDetection1) and one
//   per enemy (a DamageManager not tagged "traffic", "player" or "Player"); a Spawner whose
//   template can be destroyed delivers any number. A set-up with nothing under it is a level still
//   to be built and is left alone. The problem names the level's file.
// - The enemies' own checks (EnemyContentCheck.h): no enemy without health, no sentry without the
//   objects it watches.
// - A level's start marker must not stand inside a solid box collider of the city or of that
//   level (tested a metre above the marker, where the robot's body is).
// - A levelplane zone (where the aircraft is parked) must not lie buried in solid box colliders of
//   the city or of its level: the aircraft could never get into it. Reported on the level's file.

#include <string>
#include <vector>

#include "data/Diagnostic.h"

namespace mb {

class World;

// The world holds the built scene of `file` (its objects awakened, nothing started).
std::vector<Diagnostic> checkLevelContent(World& world, const std::string& file);

}  // namespace mb
