#pragma once
// Plays a named clip of the game's assets once at a world point (footsteps, doors, tyres, the
// mission chime). A name the assets don't have plays nothing.

#include <string>

#include "platform/Math.h"

namespace mb {

class World;

void playSound(World& world, const std::string& clip, Vec3 point, float volume = 1.0f);

}  // namespace mb
