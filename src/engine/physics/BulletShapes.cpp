/*
 * Turns a collider's settings into Bullet shapes in two stages, so that shapes are built only when
 * needed. shapeSpecOf reduces the collider and its scale to a few comparable numbers; makeShape
 * builds the Bullet object from them. A caller can therefore keep the spec beside the shape and
 * build again only when a new spec differs. Negative sizes and mirrored scales count by their
 * absolute value.
 */
#include "engine/physics/BulletShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"

namespace mb::bullet {
namespace {

// Shapes thinner than this are thickened to it, so that a flat box still collides.
constexpr float kMinExtent = 0.001f;
// Bullet's usual collision margin; boxes keep their size and hold the margin inside.
constexpr float kBoxMargin = 0.04f;

Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

std::optional<ShapeSpec> shapeSpecOf(const Collider& c, Vec3 scale) {
    if (!isFinite(scale) || !isFinite(c.center)) return std::nullopt;
    Vec3 s = absolute(scale);
    ShapeSpec shapeDesc;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        if (!isFinite(box->size)) return std::nullopt;
        shapeDesc.kind = ShapeSpec::Kind::Box;
        // A size of (2, 1, 0) under scale (1, -3, 1) gives half extents (1, 1.5, 0); the zero is
        // then raised to 0.001.
        Vec3 half = mb::scale(absolute(box->size), s) * 0.5f;
        shapeDesc.size = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
        return shapeDesc;
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        if (!std::isfinite(sphere->radius)) return std::nullopt;
        shapeDesc.kind = ShapeSpec::Kind::Sphere;
        // A Bullet sphere has one radius, so under an uneven scale the largest axis decides.
        float r = std::fabs(sphere->radius) * std::max({s.x, s.y, s.z});
        shapeDesc.size = {std::max(r, kMinExtent), 0, 0};
        return shapeDesc;
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        if (!std::isfinite(capsule->radius) || !std::isfinite(capsule->height)) return std::nullopt;
        shapeDesc.kind = ShapeSpec::Kind::Capsule;
        shapeDesc.axis = std::clamp(capsule->direction, 0, 2);
        float along = shapeDesc.axis == 0 ? s.x : shapeDesc.axis == 1 ? s.y : s.z;
        float across = shapeDesc.axis == 0 ? std::max(s.y, s.z) : shapeDesc.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(std::fabs(capsule->radius) * across, kMinExtent);
        // The height includes both round caps: height 2 and radius 0.5 leave a straight part of 1.
        // A height below twice the radius leaves 0, which is a sphere.
        float straight = std::max(std::fabs(capsule->height) * along - 2.0f * r, 0.0f);
        shapeDesc.size = {r, straight, 0};
        return shapeDesc;
    }
    return std::nullopt;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeSpec& shapeDesc) {
    switch (shapeDesc.kind) {
        case ShapeSpec::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(shapeDesc.size));
            float smallest = std::min({shapeDesc.size.x, shapeDesc.size.y, shapeDesc.size.z});
            // A margin wider than the box's half thickness would turn its inner core negative, so
            // a box with a half extent of 0.01 gets a margin of 0.01.
            box->setMargin(std::min(kBoxMargin, smallest));
            return box;
        }
        case ShapeSpec::Kind::Sphere:
            return std::make_unique<btSphereShape>(shapeDesc.size.x);
        case ShapeSpec::Kind::Capsule:
            if (shapeDesc.axis == 0) return std::make_unique<btCapsuleShapeX>(shapeDesc.size.x, shapeDesc.size.y);
            if (shapeDesc.axis == 2) return std::make_unique<btCapsuleShapeZ>(shapeDesc.size.x, shapeDesc.size.y);
            return std::make_unique<btCapsuleShape>(shapeDesc.size.x, shapeDesc.size.y);
    }
    return nullptr;
}

float smallestHalfExtent(const btCollisionShape& shape) {
    btVector3 lo, hi;
    // For a compound this measures the box around all children, not the thinnest child.
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    return std::min({half.x(), half.y(), half.z()});
}

}  // namespace mb::bullet
