#pragma once
// The camera whose picture the player sees: of a scene's cameras, the active, enabled perspective
// one with the largest viewport, and among equals the one drawn last (the highest depth; later in
// the scene at equal depth), as a full-screen cut-away covers the play camera.

#include <vector>

#include "platform/Handle.h"

namespace mb {

class Camera;
class World;

// Every camera of the world's objects, active or not, in scene order.
std::vector<Ref<Camera>> sceneCameras(World& world);
// The one the player sees, or nullptr when none shows.
Camera* playerView(const std::vector<Ref<Camera>>& cameras);

}  // namespace mb
