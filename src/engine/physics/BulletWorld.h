#pragma once
// The physics backend on Bullet (see BulletPhysics.h for what it promises the game).

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletFilters.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletRecords.h"
#include "engine/physics/BulletVehicle.h"
#include "platform/Physics.h"

namespace mb {
class World;
}

namespace mb::bullet {

class BulletWorld : public PhysicsBackend {
public:
    explicit BulletWorld(World& world);
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void colliderEnabled(Collider& c) override;
    void colliderDisabled(Collider& c) override;
    void bodyEnabled(Rigidbody& b) override;
    void bodyDisabled(Rigidbody& b) override;
    void step(float dt) override;
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      bool hitTriggers) override;
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       bool hitTriggers) override;
    void raycastAllInto(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                        std::vector<RaycastHit>& out) override;
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, bool hitTriggers) override;
    void sphereCastAllInto(Vec3 origin, float radius, Vec3 direction, float maxDistance, bool hitTriggers,
                           std::vector<RaycastHit>& out) override;

    btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
    // Brings the broadphase bounds of moved bodies up to date before a query or sweep.
    void refreshBounds();

private:
    struct TriggerPair {
        Ref<Collider> trigger, other;
        std::pair<std::uint64_t, std::uint64_t> key;    // identities of trigger and other
        std::pair<std::uint64_t, std::uint64_t> order;  // registration orders, for sending
    };
    // A pair of solid colliders in touch: the deepest point of their manifold.
    struct ContactPair {
        ColliderRecord* a;  // the one registered first
        ColliderRecord* b;
        std::pair<std::uint64_t, std::uint64_t> key;  // identities, the smaller first
        const btPersistentManifold* manifold;
        int point;
        bool swapped;  // a is the manifold's second body
    };
    // A collision enter to send, with everything it needs copied out of Bullet.
    struct Hit {
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        Vec3 point, normalOnB;  // normal from b towards a
        Vec3 velocityA, velocityB;
    };

    // Structure: records that left go, the others are bound to their bodies with current shapes.
    void sync();
    void dropLeavers();
    void bindColliders();
    void rebuildBodies();
    void rebuildBody(BodyRecord& b);
    std::uint64_t stateOf(const ColliderRecord& c, const BodyRecord* owner) const;
    void attach(ColliderRecord& c, BodyRecord* owner, bool trigger, const Pose& pose);
    void place(ColliderRecord& c, const Pose& world);
    void movePart(ColliderRecord& c, const Pose& inBody);
    void detach(ColliderRecord& c);
    void removeObject(btCollisionObject& o);
    void wakeTouching(const btCollisionObject& o);
    BodyRecord* liveBody(const Rigidbody* rb);
    btTransform bodyFrameOf(const BodyRecord& b) const;
    btTransform localPoseOf(const ColliderRecord& c, const BodyRecord& owner) const;

    // Each step.
    void refreshAttachments(BodyRecord& b);
    void moveCharacters(float dt);
    void prepareBodies();
    void driveVehicles(float dt);
    void writeBack();
    void sendEvents();
    void collectPairs(std::vector<TriggerPair>& triggers, std::vector<ContactPair>& contacts);

    // Queries.
    void prepareQuery();
    // The colliders a sphere overlaps, in registration order, into `found`.
    void overlapInto(Vec3 center, float radius, bool hitTriggers, std::vector<ColliderRecord*>& found);
    float queryLength(Vec3 origin, Vec3 direction, float maxDistance) const;

    World& world_;
    PairFilter filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<std::unique_ptr<BodyRecord>> bodies_;          // in registration order
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;   // in registration order
    std::unordered_map<std::uint64_t, BodyRecord*> bodyIndex_;  // by entity key; lookups only
    std::unordered_map<std::uint64_t, ColliderRecord*> colliderIndex_;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;  // freed after the rebuild
    std::uint64_t nextOrder_ = 1;
    std::uint64_t bodiesVersion_ = 0;  // counts bodies enabled and disabled: attachments may change
    bool changed_ = false;  // something was enabled or disabled since the last sync
    bool boundsStale_ = false;

    std::vector<WheelSpec> wheelScratch_;    // the wheels a step finds, reused
    std::vector<TriggerPair> triggerPairs_;  // overlapping at the last step, in sending order
    std::vector<std::pair<std::uint64_t, std::uint64_t>> contactKeys_;  // touching, sorted
    // What one step's events are worked out in; kept, so that a steady step allocates nothing.
    struct EventScratch {
        std::vector<TriggerPair> now, exits, enters;
        std::vector<ContactPair> touching;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> nowKeys, beforeKeys, touchingKeys;
        std::vector<const ContactPair*> fresh;
        std::vector<Hit> hits;
    } scratch_;
    // What a query of every hit along a ray is sorted in, kept between queries.
    struct RayFound {
        RaycastHit hit;
        std::uint64_t order;
    };
    std::vector<RayFound> rayFound_;
    // What a sphere sweep finds, kept between sweeps.
    struct SweepFound {
        ColliderRecord* collider;
        float fraction;
        btVector3 point, normal;
    };
    std::vector<SweepFound> sweepFound_;
    std::vector<ColliderRecord*> overlapFound_;
    std::vector<EveryRay::Hit> rayHits_;
};

}  // namespace mb::bullet
