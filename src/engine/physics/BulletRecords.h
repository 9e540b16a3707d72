#pragma once
// What the Bullet world keeps for each live rigid body and collider of the game.
//
// A rigid body with its solid colliders (on its own object and on children that have no body of
// their own) is one Bullet rigid body; the colliders are its parts. Solid colliders without a
// body are static collision objects. Every trigger collider is a collision object of its own,
// without contact response, placed where its transform is; it still belongs to its body, if it
// has one, for the rules of who detects whom.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletShapes.h"
#include "platform/CharacterMotor.h"
#include "platform/Handle.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"

namespace mb::bullet {

struct BodyRecord;
struct ColliderRecord;
class VehicleRig;
struct CharacterState;

// The user pointer of every Bullet collision object of the world.
struct ObjectTag {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    BodyRecord* owner = nullptr;         // the body it belongs to (for a body: itself)
    ColliderRecord* collider = nullptr;  // static and trigger objects: their collider
};

inline ObjectTag* tagOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectTag*>(o->getUserPointer()) : nullptr;
}

// Identity of a game entity that survives its records being rebuilt.
inline std::uint64_t entityKey(const Entity& e) {
    return (static_cast<std::uint64_t>(e.slotIndex()) << 32) | e.slotGeneration();
}

struct ColliderRecord {
    Ref<Collider> ref;
    std::uint64_t key = 0;
    std::uint64_t order = 0;  // registration order: iteration and callback order
    bool wanted = true;       // false once disabled; removed at the next sync
    bool warned = false;      // a collider without a usable shape was logged
    std::uint64_t state = 0;  // hash of what placed and shaped it at the last sync
    const BoxCollider* box = nullptr;  // its kind, found once
    const SphereCollider* sphere = nullptr;
    const CapsuleCollider* capsule = nullptr;

    std::optional<ShapeSpec> shapeDesc;
    std::unique_ptr<btCollisionShape> shape;
    float friction = 0.0f, bounciness = 0.0f;

    BodyRecord* owner = nullptr;
    bool trigger = false;
    bool part = false;  // a solid part of the owner's Bullet body
    int partIndex = -1;
    btTransform localPose = btTransform::getIdentity();  // part: in the owner's Bullet frame

    // Static and trigger colliders: their own collision object, and the pose it was given.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    Vec3 placedPosition;
    Quat placedRotation;
};

struct BodyRecord {
    Ref<Rigidbody> ref;
    std::uint64_t key = 0;
    std::uint64_t order = 0;
    bool wanted = true;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // for a body without solid colliders
    std::vector<ColliderRecord*> parts;
    ObjectTag tag;
    bool dirty = true;    // its shape or kind must be rebuilt
    bool inWorld = false;
    bool solid = false;   // has solid parts
    bool kinematic = false;
    float mass = 0.0f;
    Vec3 centerOfMass;
    std::optional<Vec3> gravity;
    float drag = -1.0f, angularDrag = -1.0f;

    // Dynamic bodies: the pose written back to the transform at the last step. A transform that
    // differs at the next step was set by the game: a teleport.
    bool asleep = false;  // it was asleep at the last write
    Vec3 writtenPosition;
    Quat writtenRotation;
    Vec3 velocityBefore;  // linear velocity at the start of the step

    // The vehicle controller and character motor on the body's object, looked up again when the
    // object's components change.
    std::size_t componentCount = static_cast<std::size_t>(-1);
    Ref<VehicleController> vehicleController;
    Ref<CharacterMotor> motor;
    std::unique_ptr<VehicleRig> vehicle;
    std::unique_ptr<CharacterState> character;

    BodyRecord();
    ~BodyRecord();
};

// Whether the body has a character motor that is running (it moves the body instead of Bullet).
bool motorLive(const BodyRecord& b);

}  // namespace mb::bullet
