#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/BulletCharacter.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletPhysics.h"
#include "engine/physics/BulletVehicle.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace mb {

std::unique_ptr<PhysicsBackend> makeBulletPhysics(World& world) {
    return std::make_unique<bullet::BulletWorld>(world);
}

}  // namespace mb

namespace mb::bullet {
namespace {

constexpr float kTeleportDistance = 5.0f;  // a kinematic body that jumps further is teleported
constexpr float kSleepLinear = 0.1f;       // m/s; below it for 2 s a body falls asleep
constexpr float kSleepAngular = 0.1f;      // rad/s
constexpr float kMinMass = 0.001f;
constexpr float kDefaultFriction = 0.6f;

// Bullet damps by (1 - d) per second; the game's drag slows by 1 / (1 + drag * dt) per step.
float dampingOf(float drag) {
    if (!(drag > 0.0f)) return 0.0f;
    float perSecond = std::pow(1.0f / (1.0f + drag * Time::kFixedStep), 1.0f / Time::kFixedStep);
    return std::clamp(1.0f - perSecond, 0.0f, 1.0f);
}

// Bullet multiplies the two sides' values; their square roots give the geometric mean.
float combinable(float v) { return std::sqrt(std::max(v, 0.0f)); }

bool isZero(Vec3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

float massOf(const Rigidbody& rb) { return std::isfinite(rb.mass) && rb.mass > kMinMass ? rb.mass : kMinMass; }
Vec3 centerOfMassOf(const Rigidbody& rb) { return finiteOr(rb.centerOfMass, Vec3::zero()); }

// A pose for Bullet: a transform that is not finite (broken data) counts as the origin.
btTransform placeable(Vec3 p, const Quat& q) {
    if (!isFinite(p) || !isFinite(q)) return btTransform::getIdentity();
    return toBt(p, q);
}

bool motorLive(const BodyRecord& b) {
    CharacterMotor* m = b.motor.get();
    return m && m->isActiveAndEnabled();
}

// How far along `d` (unit) from `origin` a ray may find anything inside `lo`..`hi`: 0 when it
// misses the box or the box lies beyond `maxDistance`.
float rayLengthInside(Vec3 origin, Vec3 d, float maxDistance, const btVector3& lo, const btVector3& hi) {
    float enter = 0.0f, leave = maxDistance;
    const float o[3] = {origin.x, origin.y, origin.z}, dir[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) {
        float a = lo[i] - 0.5f, b = hi[i] + 0.5f;
        if (std::fabs(dir[i]) < 1e-12f) {
            if (o[i] < a || o[i] > b) return 0.0f;
            continue;
        }
        float t0 = (a - o[i]) / dir[i], t1 = (b - o[i]) / dir[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return 0.0f;
    }
    return leave;
}

}  // namespace

BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

BulletWorld::BulletWorld(World& world) : world_(world) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(btVector3(0, 0, 0));  // every body carries its own
    dynamics_->setForceUpdateAllAabbs(false);   // static objects are updated when they move
    dynamics_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Room for the trigger pairs and contacts of a busy scene (a city's traffic and people pass
    // through zones and doors all the time), so that a new high of them rarely makes a step allocate.
    constexpr std::size_t kPairs = 512;
    for (auto* pairs : {&triggerPairs_, &scratch_.now, &scratch_.exits, &scratch_.enters}) pairs->reserve(kPairs);
    for (auto* keys : {&contactKeys_, &scratch_.nowKeys, &scratch_.beforeKeys, &scratch_.touchingKeys})
        keys->reserve(kPairs);
    scratch_.touching.reserve(kPairs);
    scratch_.fresh.reserve(kPairs);
    scratch_.hits.reserve(kPairs);
}

BulletWorld::~BulletWorld() {
    for (auto& b : bodies_) {
        b->vehicle.reset();
        if (b->inWorld) dynamics_->removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    for (auto& c : colliders_)
        if (c->object) dynamics_->removeCollisionObject(c->object.get());
}

// ---- registration -------------------------------------------------------------------------

void BulletWorld::colliderEnabled(Collider& c) {
    std::uint64_t key = entityKey(c);
    auto it = colliderIndex_.find(key);
    if (it != colliderIndex_.end()) {
        it->second->wanted = true;
        return;
    }
    auto r = std::make_unique<ColliderRecord>();
    r->ref = &c;
    r->key = key;
    r->order = nextOrder_++;
    r->tag.collider = r.get();
    r->box = dynamic_cast<const BoxCollider*>(&c);
    r->sphere = dynamic_cast<const SphereCollider*>(&c);
    r->capsule = dynamic_cast<const CapsuleCollider*>(&c);
    colliderIndex_[key] = r.get();
    colliders_.push_back(std::move(r));
    changed_ = true;
}

void BulletWorld::colliderDisabled(Collider& c) {
    auto it = colliderIndex_.find(entityKey(c));
    if (it == colliderIndex_.end()) return;
    it->second->wanted = false;
    changed_ = true;
}

void BulletWorld::bodyEnabled(Rigidbody& b) {
    std::uint64_t key = entityKey(b);
    ++bodiesVersion_;
    auto it = bodyIndex_.find(key);
    if (it != bodyIndex_.end()) {
        it->second->wanted = true;
        return;
    }
    auto r = std::make_unique<BodyRecord>();
    r->ref = &b;
    r->key = key;
    r->order = nextOrder_++;
    bodyIndex_[key] = r.get();
    bodies_.push_back(std::move(r));
    changed_ = true;
}

void BulletWorld::bodyDisabled(Rigidbody& b) {
    auto it = bodyIndex_.find(entityKey(b));
    if (it == bodyIndex_.end()) return;
    ++bodiesVersion_;
    it->second->wanted = false;
    changed_ = true;
}

// ---- structure ----------------------------------------------------------------------------

void BulletWorld::sync() {
    dropLeavers();
    bindColliders();
    rebuildBodies();
    retiredShapes_.clear();
    changed_ = false;
}

void BulletWorld::dropLeavers() {
    auto leaving = [](const auto& r) { return !r->wanted || !r->ref.present(); };
    bool bodiesLeave = std::any_of(bodies_.begin(), bodies_.end(), leaving);
    if (bodiesLeave) {
        for (auto& c : colliders_)
            if (c->owner && leaving(c->owner)) detach(*c);
        for (auto& b : bodies_) {
            if (!leaving(b)) continue;
            b->vehicle.reset();
            if (b->inWorld) {
                wakeTouching(*b->body);
                dynamics_->removeRigidBody(b->body.get());
                b->inWorld = false;
            }
            bodyIndex_.erase(b->key);
        }
        std::erase_if(bodies_, leaving);
    }
    if (std::any_of(colliders_.begin(), colliders_.end(), leaving)) {
        for (auto& c : colliders_) {
            if (!leaving(c)) continue;
            detach(*c);
            if (c->shape) retiredShapes_.push_back(std::move(c->shape));  // a compound may still hold it
            colliderIndex_.erase(c->key);
        }
        std::erase_if(colliders_, leaving);
    }
}

BodyRecord* BulletWorld::liveBody(const Rigidbody* rb) {
    if (!rb) return nullptr;
    auto it = bodyIndex_.find(entityKey(*rb));
    return it == bodyIndex_.end() || !it->second->wanted ? nullptr : it->second;
}

btTransform BulletWorld::bodyFrameOf(const BodyRecord& b) const {
    const Transform& t = b.ref->transform();
    Quat rot = t.rotation();
    return placeable(t.position() + rot * b.centerOfMass, rot);
}

btTransform BulletWorld::localPoseOf(const ColliderRecord& c, const BodyRecord& owner) const {
    const Collider& col = *c.ref;
    Pose p = poseInFrame(col.transform(), &owner.ref->transform());
    return toBt(p.transformPoint(col.center) - owner.centerOfMass, p.rotation);
}

std::uint64_t BulletWorld::stateOf(const ColliderRecord& c, const BodyRecord* owner) const {
    const Collider& col = *c.ref;
    bool part = owner && !col.isTrigger;
    StateHash h;
    addHierarchy(h, col.transform(), part ? &owner->ref->transform() : nullptr);
    h.add(bodiesVersion_);
    h.add(col.center);
    h.add(col.friction, col.bounciness);
    h.add(static_cast<std::uint64_t>(col.isTrigger));
    if (c.box) h.add(c.box->size);
    if (c.sphere) h.add(c.sphere->radius, 0.0f);
    if (c.capsule) {
        h.add(c.capsule->radius, c.capsule->height);
        h.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.capsule->direction)));
    }
    return h.value();
}

void BulletWorld::bindColliders() {
    for (auto& rec : colliders_) {
        ColliderRecord& c = *rec;
        if (stateOf(c, c.owner) == c.state) continue;  // nothing that places or shapes it changed
        const Collider& col = *c.ref;
        BodyRecord* owner = liveBody(col.attachedRigidbody());
        bool trigger = col.isTrigger;
        bool part = owner && !trigger;
        Pose pose = poseInFrame(col.transform(), part ? &owner->ref->transform() : nullptr);
        std::optional<ShapeSpec> shapeDesc = shapeSpecOf(col, pose.scale);
        if (!shapeDesc) {
            if (!c.warned)
                world_.log().error("collider on \"" + col.gameObject().name() +
                                   "\": it has no shape of finite size and takes no part in physics");
            c.warned = true;
            detach(c);
            c.shapeDesc.reset();
            c.state = stateOf(c, nullptr);
            continue;
        }
        bool reshape = !c.shapeDesc || *shapeDesc != *c.shapeDesc;
        bool rebind = owner != c.owner || trigger != c.trigger || (!c.part && !c.object);
        if (reshape || rebind) {
            detach(c);
            if (reshape) {
                if (c.shape) retiredShapes_.push_back(std::move(c.shape));
                c.shape = makeShape(*shapeDesc);
                c.shapeDesc = shapeDesc;
            }
            c.friction = col.friction;
            c.bounciness = col.bounciness;
            attach(c, owner, trigger, pose);
        } else {
            if (col.friction != c.friction || col.bounciness != c.bounciness) {
                c.friction = col.friction;
                c.bounciness = col.bounciness;
                if (c.part) {
                    owner->dirty = true;
                } else {
                    c.object->setFriction(combinable(c.friction));
                    c.object->setRestitution(combinable(c.bounciness));
                }
            }
            if (c.part) movePart(c, pose);
            else place(c, pose);
        }
        c.state = stateOf(c, c.owner);
    }
}

void BulletWorld::movePart(ColliderRecord& c, const Pose& inBody) {
    // A part that moves on its body (an animated child) is moved in the body's shape.
    BodyRecord& owner = *c.owner;
    if (owner.dirty) return;  // the rebuild places it
    const Collider& col = *c.ref;
    btTransform pose = toBt(inBody.transformPoint(col.center) - owner.centerOfMass, inBody.rotation);
    if (pose == c.localPose || !isFinite(inBody.position) || !isFinite(inBody.rotation)) return;
    c.localPose = pose;
    if (owner.compound) {
        owner.compound->updateChildTransform(c.partIndex, pose, true);
        owner.body->activate(true);
    } else {
        owner.dirty = true;
    }
}

void BulletWorld::place(ColliderRecord& c, const Pose& world) {
    const Collider& col = *c.ref;
    Vec3 pos = world.transformPoint(col.center);
    Quat rot = world.rotation;
    if ((pos == c.placedPosition && rot == c.placedRotation) || !isFinite(pos) || !isFinite(rot)) return;
    c.placedPosition = pos;
    c.placedRotation = rot;
    c.object->setWorldTransform(toBt(pos, rot));
    if (!c.trigger) {
        dynamics_->updateSingleAabb(c.object.get());
        wakeTouching(*c.object);
    }
}

void BulletWorld::attach(ColliderRecord& c, BodyRecord* owner, bool trigger, const Pose& pose) {
    c.owner = owner;
    c.trigger = trigger;
    if (owner && !trigger) {
        c.part = true;
        owner->dirty = true;
        return;
    }
    const Collider& col = *c.ref;
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape.get());
    c.tag.kind = trigger ? ObjectTag::Kind::Trigger : ObjectTag::Kind::Static;
    c.tag.owner = owner;
    c.tag.collider = &c;
    o->setUserPointer(&c.tag);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(combinable(c.friction));
    o->setRestitution(combinable(c.bounciness));
    c.placedPosition = pose.transformPoint(col.center);
    c.placedRotation = pose.rotation;
    o->setWorldTransform(placeable(c.placedPosition, c.placedRotation));
    // Triggers are checked every step, also against sleeping bodies; static solids only wake
    // when something moves against them.
    o->forceActivationState(trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    dynamics_->addCollisionObject(o.get());
    c.object = std::move(o);
}

void BulletWorld::detach(ColliderRecord& c) {
    if (c.object) {
        removeObject(*c.object);
        c.object.reset();
    }
    if (c.part && c.owner) c.owner->dirty = true;
    c.part = false;
    c.partIndex = -1;
    c.owner = nullptr;
}

void BulletWorld::removeObject(btCollisionObject& o) {
    wakeTouching(o);
    dynamics_->removeCollisionObject(&o);
}

void BulletWorld::wakeTouching(const btCollisionObject& o) {
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &o ? m->getBody1() : m->getBody1() == &o ? m->getBody0() : nullptr;
        if (other) const_cast<btCollisionObject*>(other)->activate();
    }
}

void BulletWorld::refreshAttachments(BodyRecord& b) {
    GameObject& o = b.ref->gameObject();
    std::size_t n = o.components().size();
    if (n == b.componentCount && b.vehicleController.isSet() == b.vehicleController.present() &&
        b.motor.isSet() == b.motor.present())
        return;
    b.componentCount = n;
    b.vehicleController = o.getComponent<VehicleController>();
    b.motor = o.getComponent<CharacterMotor>();
}

void BulletWorld::rebuildBodies() {
    bool anyDirty = false;
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        const Rigidbody& rb = *b.ref;
        refreshAttachments(b);
        bool kinematic = rb.isKinematic() || motorLive(b);
        if (!b.inWorld || kinematic != b.kinematic || !(centerOfMassOf(rb) == b.centerOfMass)) b.dirty = true;
        if (b.dirty) {
            b.parts.clear();
            anyDirty = true;
        } else if (massOf(rb) != b.mass) {
            b.mass = massOf(rb);
            if (!b.kinematic) {
                btVector3 inertia;
                b.body->getCollisionShape()->calculateLocalInertia(b.mass, inertia);
                b.body->setMassProps(b.mass, inertia);
                b.body->updateInertiaTensor();
                b.body->activate(true);
            }
        }
    }
    if (!anyDirty) return;
    for (auto& c : colliders_)
        if (c->part && c->owner->dirty) c->owner->parts.push_back(c.get());
    for (auto& b : bodies_)
        if (b->dirty) rebuildBody(*b);
}

void BulletWorld::rebuildBody(BodyRecord& b) {
    const Rigidbody& rb = *b.ref;
    if (b.inWorld) {
        wakeTouching(*b.body);
        dynamics_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.kinematic = rb.isKinematic() || motorLive(b);
    b.centerOfMass = centerOfMassOf(rb);
    b.mass = massOf(rb);

    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    btCollisionShape* shape = nullptr;
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        b.parts[i]->localPose = localPoseOf(*b.parts[i], b);
        b.parts[i]->partIndex = static_cast<int>(i);
    }
    b.solid = !b.parts.empty();
    if (!b.solid) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.5f);
        shape = b.placeholder.get();
    } else if (b.parts.size() == 1 && b.parts.front()->localPose == btTransform::getIdentity()) {
        shape = b.parts.front()->shape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderRecord* p : b.parts) b.compound->addChildShape(p->localPose, p->shape.get());
        shape = b.compound.get();
    }

    float mass = b.kinematic ? 0.0f : b.mass;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) shape->calculateLocalInertia(mass, inertia);
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.tag.kind = ObjectTag::Kind::Body;
        b.tag.owner = &b;
        b.body->setUserPointer(&b.tag);
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    b.body->updateInertiaTensor();
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.gravity.reset();
    b.drag = b.angularDrag = -1.0f;
    b.body->setFriction(b.solid ? combinable(b.parts.front()->friction) : combinable(kDefaultFriction));
    b.body->setRestitution(b.solid ? combinable(b.parts.front()->bounciness) : 0.0f);
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (!b.kinematic && b.solid) {
        float h = smallestHalfExtent(*shape);
        b.body->setCcdMotionThreshold(h);
        b.body->setCcdSweptSphereRadius(h * 0.8f);
    } else {
        b.body->setCcdMotionThreshold(0.0f);
    }
    b.body->setCenterOfMassTransform(bodyFrameOf(b));
    if (b.kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->forceActivationState(b.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.body->activate(true);
    }
    dynamics_->addRigidBody(b.body.get());
    b.inWorld = true;
    b.dirty = false;
    b.asleep = false;
    b.writtenPosition = rb.transform().position();
    b.writtenRotation = rb.transform().rotation();
}

// ---- each step ----------------------------------------------------------------------------

void BulletWorld::step(float dt) {
    if (!(dt > 0.0f)) return;
    sync();
    moveCharacters(dt);
    prepareBodies();
    driveVehicles(dt);
    dynamics_->stepSimulation(dt, 0, dt);
    boundsStale_ = true;
    writeBack();
    sendEvents();
}

void BulletWorld::refreshBounds() {
    if (!boundsStale_) return;
    dynamics_->updateAabbs();
    boundsStale_ = false;
}

void BulletWorld::moveCharacters(float dt) {
    bool boundsFresh = false;
    float gravityY = finiteOr(world_.physics().gravity.y, 0.0f);
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        if (!b.inWorld || !b.kinematic || !motorLive(b)) {
            b.character.reset();
            continue;
        }
        if (!boundsFresh) {
            refreshBounds();
            boundsFresh = true;
        }
        if (!b.character) b.character = std::make_unique<CharacterState>();
        moveCharacter(*dynamics_, b, *b.motor.get(), *b.character, gravityY, dt);
    }
}

void BulletWorld::prepareBodies() {
    Vec3 g = finiteOr(world_.physics().gravity, Vec3::zero());
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        if (!b.inWorld) continue;
        Rigidbody& rb = *b.ref;
        Rigidbody::Pending& pending = rb.pending();
        btRigidBody& body = *b.body;
        const Transform& t = rb.transform();
        Vec3 pos = t.position();
        Quat rot = t.rotation();
        bool placeableNow = isFinite(pos) && isFinite(rot);
        if (b.kinematic && placeableNow) {
            // Bullet gives the body the velocity of the move from its last pose to this one.
            btTransform frame = toBt(pos + rot * b.centerOfMass, rot);
            bool jump = (frame.getOrigin() - body.getWorldTransform().getOrigin()).length() > kTeleportDistance;
            body.setWorldTransform(frame);
            if (jump) body.setInterpolationWorldTransform(frame);
        } else if (!b.kinematic) {
            if (placeableNow && (!(pos == b.writtenPosition) || !(rot == b.writtenRotation))) {
                body.setCenterOfMassTransform(toBt(pos + rot * b.centerOfMass, rot));
                body.activate(true);
            }
            if (pending.velocitySet && isFinite(rb.velocity())) {
                body.setLinearVelocity(toBt(rb.velocity()));
                body.activate(true);
            }
            if (pending.angularVelocitySet && isFinite(rb.angularVelocity())) {
                body.setAngularVelocity(toBt(rb.angularVelocity()));
                body.activate(true);
            }
            bool pushed = !isZero(pending.force) || !isZero(pending.torque) || !isZero(pending.impulse) ||
                          !isZero(pending.angularImpulse);
            if (pushed && isFinite(pending.force) && isFinite(pending.torque) && isFinite(pending.impulse) &&
                isFinite(pending.angularImpulse)) {
                body.applyCentralForce(toBt(pending.force));
                body.applyTorque(toBt(pending.torque));
                body.applyCentralImpulse(toBt(pending.impulse));
                body.applyTorqueImpulse(toBt(pending.angularImpulse));
                body.activate(true);
            }
            Vec3 gravity = rb.useGravity ? g : Vec3::zero();
            if (!b.gravity || !(*b.gravity == gravity)) {
                body.setGravity(toBt(gravity));
                b.gravity = gravity;
            }
            if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
                body.setDamping(dampingOf(rb.drag), dampingOf(rb.angularDrag));
                b.drag = rb.drag;
                b.angularDrag = rb.angularDrag;
            }
        }
        pending = {};
        b.velocityBefore = fromBt(body.getLinearVelocity());
    }
}

void BulletWorld::driveVehicles(float dt) {
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        VehicleController* vc = b.vehicleController.get();
        std::vector<WheelSpec>& wheels = wheelScratch_;
        wheels.clear();
        if (vc && b.inWorld && !b.kinematic) wheelsOf(b, wheels);
        if (wheels.empty()) {
            if (b.vehicle) {
                b.vehicle.reset();
                if (vc) vc->setMeasured(0.0f, 0);
            }
            continue;
        }
        if (!b.vehicle || b.vehicle->wheels() != wheels) {
            b.vehicle.reset();
            b.vehicle = std::make_unique<VehicleRig>(*dynamics_, b, wheels);
        }
        b.vehicle->drive(*vc, finiteOr(world_.physics().gravity, Vec3::zero()), dt);
    }
}

void BulletWorld::writeBack() {
    for (auto& rec : bodies_) {
        BodyRecord& b = *rec;
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        Rigidbody& rb = *b.ref;
        rb.setSimulatedVelocity(fromBt(body.getLinearVelocity()), fromBt(body.getAngularVelocity()));
        if (b.vehicle)
            if (VehicleController* vc = b.vehicleController.get()) b.vehicle->measure(*vc);
        if (b.kinematic) continue;
        bool active = body.isActive();
        if (!active && b.asleep) continue;  // asleep since the last write: nothing moved
        b.asleep = !active;
        const btTransform& w = body.getWorldTransform();
        Quat rot = fromBt(w.getRotation());
        Vec3 pos = fromBt(w.getOrigin()) - rot * b.centerOfMass;
        Transform& t = rb.transform();
        t.setPosition(pos);
        t.setRotation(rot);
        b.writtenPosition = t.position();
        b.writtenRotation = t.rotation();
    }
}

// ---- callbacks ----------------------------------------------------------------------------

void BulletWorld::collectPairs(std::vector<TriggerPair>& triggers, std::vector<ContactPair>& contacts) {
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        const ObjectTag* ta = tagOf(oa);
        const ObjectTag* tb = tagOf(ob);
        if (!ta || !tb) continue;
        bool triggerPair = ta->kind == ObjectTag::Kind::Trigger || tb->kind == ObjectTag::Kind::Trigger;
        std::size_t firstOfManifold = contacts.size();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRecord* ca = colliderAt(oa, p.m_index0);
            ColliderRecord* cb = colliderAt(ob, p.m_index1);
            if (!ca || !cb) continue;
            if (triggerPair) {
                if (p.getDistance() > 0.0f) continue;
                if (ca->trigger) triggers.push_back({ca->ref, cb->ref, {ca->key, cb->key}, {ca->order, cb->order}});
                if (cb->trigger) triggers.push_back({cb->ref, ca->ref, {cb->key, ca->key}, {cb->order, ca->order}});
                continue;
            }
            // A manifold is one pair of colliders but for compound parts: keep the deepest point
            // of each pair.
            bool swapped = ca->order > cb->order;
            if (swapped) std::swap(ca, cb);
            auto same = std::find_if(contacts.begin() + static_cast<std::ptrdiff_t>(firstOfManifold), contacts.end(),
                                     [&](const ContactPair& c) { return c.a == ca && c.b == cb; });
            if (same == contacts.end()) {
                contacts.push_back({ca, cb, {std::min(ca->key, cb->key), std::max(ca->key, cb->key)}, m, j, swapped});
            } else if (p.getDistance() < m->getContactPoint(same->point).getDistance()) {
                same->point = j;
            }
        }
    }
}

void BulletWorld::sendEvents() {
    EventScratch& e = scratch_;
    std::vector<TriggerPair>& now = e.now;
    std::vector<ContactPair>& touching = e.touching;
    now.clear();
    touching.clear();
    collectPairs(now, touching);
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    std::sort(now.begin(), now.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.order < y.order; });
    now.erase(std::unique(now.begin(), now.end(),
                          [](const TriggerPair& x, const TriggerPair& y) { return x.order == y.order; }),
              now.end());
    auto keysOf = [](const std::vector<TriggerPair>& pairs, std::vector<Key>& keys) {
        keys.clear();
        for (const TriggerPair& p : pairs) keys.push_back(p.key);
        std::sort(keys.begin(), keys.end());
    };
    std::vector<Key>& nowKeys = e.nowKeys;
    std::vector<Key>& beforeKeys = e.beforeKeys;
    keysOf(now, nowKeys);
    keysOf(triggerPairs_, beforeKeys);
    std::vector<TriggerPair>& exits = e.exits;
    std::vector<TriggerPair>& enters = e.enters;
    exits.clear();
    enters.clear();
    for (const TriggerPair& p : triggerPairs_)
        if (!std::binary_search(nowKeys.begin(), nowKeys.end(), p.key)) exits.push_back(p);
    for (const TriggerPair& p : now)
        if (!std::binary_search(beforeKeys.begin(), beforeKeys.end(), p.key)) enters.push_back(p);
    triggerPairs_ = now;

    // Contacts new since the last step, in registration order, copied out of Bullet before any
    // callback can change the world.
    std::vector<Key>& touchingKeys = e.touchingKeys;
    touchingKeys.clear();
    std::vector<const ContactPair*>& fresh = e.fresh;
    fresh.clear();
    for (const ContactPair& c : touching) {
        touchingKeys.push_back(c.key);
        if (!std::binary_search(contactKeys_.begin(), contactKeys_.end(), c.key)) fresh.push_back(&c);
    }
    std::sort(touchingKeys.begin(), touchingKeys.end());
    touchingKeys.erase(std::unique(touchingKeys.begin(), touchingKeys.end()), touchingKeys.end());
    contactKeys_.swap(touchingKeys);
    std::sort(fresh.begin(), fresh.end(), [](const ContactPair* x, const ContactPair* y) {
        return std::pair(x->a->order, x->b->order) < std::pair(y->a->order, y->b->order);
    });
    std::vector<Hit>& hits = e.hits;
    hits.clear();
    for (const ContactPair* c : fresh) {
        if (!hits.empty() && hits.back().a == c->a->ref && hits.back().b == c->b->ref) continue;
        const btManifoldPoint& p = c->manifold->getContactPoint(c->point);
        Hit h;
        h.a = c->a->ref;
        h.b = c->b->ref;
        h.bodyA = c->a->owner ? c->a->owner->ref : Ref<Rigidbody>();
        h.bodyB = c->b->owner ? c->b->owner->ref : Ref<Rigidbody>();
        h.point = (fromBt(p.getPositionWorldOnA()) + fromBt(p.getPositionWorldOnB())) * 0.5f;
        h.normalOnB = c->swapped ? -fromBt(p.m_normalWorldOnB) : fromBt(p.m_normalWorldOnB);
        h.velocityA = c->a->owner ? c->a->owner->velocityBefore : Vec3::zero();
        h.velocityB = c->b->owner ? c->b->owner->velocityBefore : Vec3::zero();
        hits.push_back(h);
    }

    // The callbacks may change anything; every link is looked up again before it is used.
    Physics& physics = world_.physics();
    for (const TriggerPair& p : exits)
        if (Collider* t = p.trigger.get())
            if (Collider* o = p.other.get()) physics.sendTriggerExit(*t, *o);
    for (const TriggerPair& p : enters)
        if (Collider* t = p.trigger.get())
            if (Collider* o = p.other.get()) physics.sendTriggerEnter(*t, *o);
    for (const TriggerPair& p : now)
        if (Collider* t = p.trigger.get())
            if (Collider* o = p.other.get()) physics.sendTriggerStay(*t, *o);
    auto receiver = [](const Ref<Rigidbody>& body, Collider& c) -> GameObject& {
        Rigidbody* b = body.get();
        return b ? b->gameObject() : c.gameObject();
    };
    for (const Hit& h : hits) {
        Collider* a = h.a.get();
        Collider* b = h.b.get();
        if (!a || !b) continue;
        Collision toA{b, &b->gameObject(), h.bodyB.get(), h.point, h.normalOnB, h.velocityB - h.velocityA};
        physics.sendCollisionEnter(receiver(h.bodyA, *a), toA);
        a = h.a.get();
        b = h.b.get();
        if (!a || !b) continue;
        Collision toB{a, &a->gameObject(), h.bodyA.get(), h.point, -h.normalOnB, h.velocityA - h.velocityB};
        physics.sendCollisionEnter(receiver(h.bodyB, *b), toB);
    }
}

// ---- queries ------------------------------------------------------------------------------

void BulletWorld::prepareQuery() {
    if (changed_) sync();
    refreshBounds();
}

float BulletWorld::queryLength(Vec3 origin, Vec3 direction, float maxDistance) const {
    if (!(maxDistance > 0.0f)) return 0.0f;
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    return rayLengthInside(origin, direction, maxDistance, lo, hi);
}

std::optional<RaycastHit> BulletWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    prepareQuery();
    Vec3 d = direction.normalized();
    float length = d.lengthSquared() > 0.0f ? queryLength(origin, d, maxDistance) : 0.0f;
    if (length <= 0.0f) return std::nullopt;
    QueryFilter filter;
    filter.hitTriggers = hitTriggers;
    NearestRay ray(filter);
    dynamics_->rayTest(toBt(origin), toBt(origin + d * length), ray);
    if (!ray.hasHit()) return std::nullopt;
    ColliderRecord* c = colliderAt(ray.m_collisionObject, ray.childIndex);
    Collider* collider = c ? c->ref.get() : nullptr;
    if (!collider) return std::nullopt;
    float distance = ray.m_closestHitFraction * length;
    return RaycastHit{collider, origin + d * distance, fromBt(ray.normal), distance};
}

std::vector<RaycastHit> BulletWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers) {
    std::vector<RaycastHit> out;
    raycastAllInto(origin, direction, maxDistance, hitTriggers, out);
    return out;
}

void BulletWorld::raycastAllInto(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                                 std::vector<RaycastHit>& out) {
    prepareQuery();
    out.clear();
    Vec3 d = direction.normalized();
    float length = d.lengthSquared() > 0.0f ? queryLength(origin, d, maxDistance) : 0.0f;
    if (length <= 0.0f) return;
    QueryFilter filter;
    filter.hitTriggers = hitTriggers;
    EveryRay ray(filter);
    rayHits_.clear();
    ray.hits.swap(rayHits_);
    dynamics_->rayTest(toBt(origin), toBt(origin + d * length), ray);
    ray.hits.swap(rayHits_);
    std::vector<RayFound>& found = rayFound_;
    found.clear();
    for (const EveryRay::Hit& h : rayHits_) {
        ColliderRecord* c = colliderAt(h.object, h.childIndex);
        Collider* collider = c ? c->ref.get() : nullptr;
        if (!collider) continue;
        float distance = h.fraction * length;
        found.push_back({RaycastHit{collider, origin + d * distance, fromBt(h.normal), distance}, c->order});
    }
    std::sort(found.begin(), found.end(), [](const RayFound& x, const RayFound& y) {
        return x.hit.distance != y.hit.distance ? x.hit.distance < y.hit.distance : x.order < y.order;
    });
    for (const RayFound& f : found) out.push_back(f.hit);
}

std::vector<Collider*> BulletWorld::overlapSphere(Vec3 center, float radius, bool hitTriggers) {
    prepareQuery();
    std::vector<ColliderRecord*> found;
    overlapInto(center, radius, hitTriggers, found);
    std::vector<Collider*> out;
    for (ColliderRecord* c : found)
        if (Collider* collider = c->ref.get()) out.push_back(collider);
    return out;
}

void BulletWorld::overlapInto(Vec3 center, float radius, bool hitTriggers, std::vector<ColliderRecord*>& found) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));

    struct Collect : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        const btCollisionObject* probe = nullptr;
        std::vector<ColliderRecord*>* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.sees(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            if (cp.getDistance() > 0.0f) return 0.0f;
            bool probeIsA = a->getCollisionObject() == probe;
            const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
            if (ColliderRecord* c = colliderAt(other, probeIsA ? indexB : indexA)) found->push_back(c);
            return 0.0f;
        }
    } collect;
    found.clear();
    collect.filter.hitTriggers = hitTriggers;
    collect.probe = &probe;
    collect.found = &found;
    dynamics_->contactTest(&probe, collect);
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* x, const ColliderRecord* y) { return x->order < y->order; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

void BulletWorld::sphereCastAllInto(Vec3 origin, float radius, Vec3 direction, float maxDistance, bool hitTriggers,
                                    std::vector<RaycastHit>& out) {
    prepareQuery();
    out.clear();
    Vec3 d = direction.normalized();
    radius = std::max(radius, 1e-3f);
    if (!(maxDistance > 0.0f) || !(d.lengthSquared() > 0.0f) || !isFinite(origin)) return;
    // Every hit along the sweep: the callback keeps them all and never shortens the sweep.
    struct Collect : btCollisionWorld::ConvexResultCallback {
        QueryFilter filter;
        std::vector<SweepFound>* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.sees(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (ColliderRecord* c = colliderAt(r.m_hitCollisionObject, child)) {
                btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                found->push_back({c, r.m_hitFraction, r.m_hitPointLocal, n.fuzzyZero() ? n : n.normalized()});
            }
            return m_closestHitFraction;
        }
    } collect;
    sweepFound_.clear();
    collect.filter.hitTriggers = hitTriggers;
    collect.found = &sweepFound_;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));
    btTransform to(btQuaternion::getIdentity(), toBt(origin + d * maxDistance));
    dynamics_->convexSweepTest(&sphere, from, to, collect);
    // What the sphere overlaps where it starts, the sweep may not report: those count at 0.
    overlapInto(origin, radius, hitTriggers, overlapFound_);
    for (ColliderRecord* c : overlapFound_)
        if (Collider* collider = c->ref.get()) out.push_back(RaycastHit{collider, origin, -d, 0.0f});
    std::sort(sweepFound_.begin(), sweepFound_.end(), [](const SweepFound& a, const SweepFound& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->order < b.collider->order;
    });
    for (const SweepFound& f : sweepFound_) {
        Collider* c = f.collider->ref.get();
        if (!c || std::find(overlapFound_.begin(), overlapFound_.end(), f.collider) != overlapFound_.end()) continue;
        out.push_back(RaycastHit{c, fromBt(f.point), fromBt(f.normal), f.fraction * maxDistance});
    }
}

}  // namespace mb::bullet
