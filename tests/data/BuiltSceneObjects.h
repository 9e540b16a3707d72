#pragma once
// Shared by the tests of the checks that look at a built play scene: a new object under a parent,
// at a local position.

#include <string>

#include "platform/Math.h"
#include "platform/World.h"

namespace mb::test {

inline GameObject& objectUnder(World& world, GameObject& parent, const std::string& name, Vec3 at = {}) {
    World::BuildScope scope(world);
    GameObject& o = world.createObject(name);
    o.transform().setParent(&parent.transform(), false);
    o.transform().setLocalPosition(at);
    return o;
}

}  // namespace mb::test
