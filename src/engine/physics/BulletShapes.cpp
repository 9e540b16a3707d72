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
    ShapeSpec spec;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        if (!isFinite(box->size)) return std::nullopt;
        spec.kind = ShapeSpec::Kind::Box;
        Vec3 half = mb::scale(absolute(box->size), s) * 0.5f;
        spec.size = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
        return spec;
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        if (!std::isfinite(sphere->radius)) return std::nullopt;
        spec.kind = ShapeSpec::Kind::Sphere;
        float r = std::fabs(sphere->radius) * std::max({s.x, s.y, s.z});
        spec.size = {std::max(r, kMinExtent), 0, 0};
        return spec;
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        if (!std::isfinite(capsule->radius) || !std::isfinite(capsule->height)) return std::nullopt;
        spec.kind = ShapeSpec::Kind::Capsule;
        spec.axis = std::clamp(capsule->direction, 0, 2);
        float along = spec.axis == 0 ? s.x : spec.axis == 1 ? s.y : s.z;
        float across = spec.axis == 0 ? std::max(s.y, s.z) : spec.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = std::max(std::fabs(capsule->radius) * across, kMinExtent);
        float straight = std::max(std::fabs(capsule->height) * along - 2.0f * r, 0.0f);
        spec.size = {r, straight, 0};
        return spec;
    }
    return std::nullopt;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeSpec& spec) {
    switch (spec.kind) {
        case ShapeSpec::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(toBt(spec.size));
            float smallest = std::min({spec.size.x, spec.size.y, spec.size.z});
            box->setMargin(std::min(kBoxMargin, smallest));
            return box;
        }
        case ShapeSpec::Kind::Sphere:
            return std::make_unique<btSphereShape>(spec.size.x);
        case ShapeSpec::Kind::Capsule:
            if (spec.axis == 0) return std::make_unique<btCapsuleShapeX>(spec.size.x, spec.size.y);
            if (spec.axis == 2) return std::make_unique<btCapsuleShapeZ>(spec.size.x, spec.size.y);
            return std::make_unique<btCapsuleShape>(spec.size.x, spec.size.y);
    }
    return nullptr;
}

float smallestHalfExtent(const btCollisionShape& shape) {
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    return std::min({half.x(), half.y(), half.z()});
}

}  // namespace mb::bullet
