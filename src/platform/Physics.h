#pragma once
// Physics as the game sees it: rigid bodies, colliders, trigger and contact callbacks, queries.
//
// The components here hold the state the game reads and writes; a physics backend (the Bullet
// world of the engine) simulates them. Without a backend (plain headless tests) bodies do not
// move on their own, queries find nothing, and tests deliver trigger and contact callbacks
// directly through Physics::send*.

#include <memory>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class Collider;
class Rigidbody;
class World;

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    Vec3 centerOfMass{0, 0, 0};  // local

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool k);
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
    void setAngularVelocity(Vec3 w);
    void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Rigidbody>& t);

    // For the backend: what the game asked for since the last step.
    struct Pending {
        Vec3 force, torque;           // accumulated, as Force
        Vec3 impulse, angularImpulse; // accumulated, as Impulse
        bool velocitySet = false, angularVelocitySet = false, kinematicChanged = false;
    };
    Pending& pending() { return pending_; }
    // The backend writes the simulated motion back.
    void setSimulatedVelocity(Vec3 v, Vec3 w) { velocity_ = v; angularVelocity_ = w; }

private:
    bool kinematic_ = false;
    Vec3 velocity_, angularVelocity_;
    Pending pending_;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // local
    float friction = 0.6f;
    float bounciness = 0.0f;

    // The rigid body this collider is part of: on its object or on the nearest parent; null when
    // it is a static collider.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<Collider>& t);

    // Incremented whenever a shape setting changes, so the backend knows to rebuild.
    int shapeVersion() const { return shapeVersion_; }
    void shapeChanged() { ++shapeVersion_; }

private:
    int shapeVersion_ = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    static void reflect(TypeBuilder<BoxCollider>& t);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void reflect(TypeBuilder<SphereCollider>& t);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // 0 x, 1 y, 2 z
    static void reflect(TypeBuilder<CapsuleCollider>& t);
};

// What a contact callback receives.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other body, if any
    Vec3 point;                        // a contact point, world
    Vec3 normal;                       // from the other towards this object
    Vec3 relativeVelocity;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

// The simulation behind Physics; the engine's Bullet world implements it (its header,
// engine/physics/BulletPhysics.h, has the full rules). As in the common engines, a trigger
// detects a collider when at least one of the two belongs to a rigid body: a trigger on a static
// object detects bodies, two colliders without a body never detect each other. Every collider
// inside a trigger counts on its own.
class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    virtual void colliderEnabled(Collider& c) = 0;
    virtual void colliderDisabled(Collider& c) = 0;
    virtual void bodyEnabled(Rigidbody& b) = 0;
    virtual void bodyDisabled(Rigidbody& b) = 0;
    // One step of `dt` seconds, sending trigger and contact callbacks through Physics::send*.
    virtual void step(float dt) = 0;
    virtual std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                              bool hitTriggers) = 0;
    virtual std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                               bool hitTriggers) = 0;
    // The same into `out`; a backend that keeps its working lists makes a steady query allocate nothing.
    virtual void raycastAllInto(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                                std::vector<RaycastHit>& out) {
        out = raycastAll(origin, direction, maxDistance, hitTriggers);
    }
    virtual std::vector<Collider*> overlapSphere(Vec3 center, float radius, bool hitTriggers) = 0;
    // Every collider a sphere of `radius` touches when swept from `origin` along `direction`, up
    // to `maxDistance`, nearest first: the distance is how far the sphere's centre got. A collider
    // the sphere overlaps at the start is reported at distance 0. None without a backend of sweeps.
    // Into `out` (cleared first), so that a camera's sweep every frame allocates nothing.
    virtual void sphereCastAllInto(Vec3, float, Vec3, float, bool, std::vector<RaycastHit>& out) { out.clear(); }
};

class Physics {
public:
    explicit Physics(World& world) : world_(world) {}

    // The bodies and colliders that are live already are handed to the new backend.
    void setBackend(std::unique_ptr<PhysicsBackend> b);
    PhysicsBackend* backend() const { return backend_.get(); }
    Vec3 gravity{0, -9.81f, 0};

    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                      bool hitTriggers = false);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = 1e6f,
                                       bool hitTriggers = false);
    // Every hit into `out` (cleared first), nearest first: for callers that query every frame.
    void raycastAll(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers, std::vector<RaycastHit>& out);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, bool hitTriggers = false);
    // A sphere swept along a line (see PhysicsBackend::sphereCastAll): every collider it meets.
    std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                          bool hitTriggers = false);
    void sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, bool hitTriggers,
                       std::vector<RaycastHit>& out);

    // Callbacks to every component of the receiving object (enabled or not), while it is active.
    // Trigger callbacks go to the trigger's object; a disabled trigger collider sends nothing.
    void sendTriggerEnter(Collider& trigger, Collider& other);
    void sendTriggerStay(Collider& trigger, Collider& other);
    void sendTriggerExit(Collider& trigger, Collider& other);
    void sendCollisionEnter(GameObject& receiver, const Collision& collision);

    // Used by the world each physics step and by the components above.
    void step(float dt);
    void colliderEnabled(Collider& c) { if (backend_) backend_->colliderEnabled(c); }
    void colliderDisabled(Collider& c) { if (backend_) backend_->colliderDisabled(c); }
    void bodyEnabled(Rigidbody& b) { if (backend_) backend_->bodyEnabled(b); }
    void bodyDisabled(Rigidbody& b) { if (backend_) backend_->bodyDisabled(b); }

private:
    World& world_;
    std::unique_ptr<PhysicsBackend> backend_;
};

}  // namespace mb
