#pragma once
// Bullet shapes for the game's colliders: a box, sphere or capsule of the collider's settings,
// scaled by the scale its object has.

#include <memory>
#include <optional>

#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"
#include "platform/Physics.h"

namespace mb::bullet {

// What a shape is made of; two equal specs make the same shape.
struct ShapeSpec {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size;     // box: half extents; sphere: radius in x; capsule: radius in x, the length of
                   // the straight part in y
    int axis = 1;  // capsule: 0 x, 1 y, 2 z
    bool operator==(const ShapeSpec&) const = default;
};

// The shape of `c` under the given scale; none for a collider kind without a shape or with
// settings that are not finite numbers.
std::optional<ShapeSpec> shapeSpecOf(const Collider& c, Vec3 scale);
std::unique_ptr<btCollisionShape> makeShape(const ShapeSpec& shapeDesc);

// Half of the smallest extent of the shape, for the fast-motion sweep of small bodies.
float smallestHalfExtent(const btCollisionShape& shape);

}  // namespace mb::bullet
