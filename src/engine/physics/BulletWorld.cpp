// The physics world on Bullet: its set-up, the colliders and bodies the game registers, and the
// structure that binds them to Bullet bodies with current shapes. The step is in BulletStep.cpp, its
// callbacks in BulletEvents.cpp, the queries in BulletQueries.cpp.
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

constexpr float kSleepLinear = 0.1f;       // m/s; below it for 2 s a body falls asleep
constexpr float kSleepAngular = 0.1f;      // rad/s
// Bullet treats a mass of zero as immovable, so a dynamic body needs some positive mass.
constexpr float kMinMass = 0.001f;
constexpr float kDefaultFriction = 0.6f;

// Bullet multiplies the two sides' values; their square roots give the geometric mean.
float combinable(float v) { return std::sqrt(std::max(v, 0.0f)); }

// NaN, infinite, zero and negative masses all become kMinMass. The result is always an ordinary
// number, so the comparison in rebuildBodies settles even for broken data.
float massOf(const Rigidbody& rb) { return std::isfinite(rb.mass) && rb.mass > kMinMass ? rb.mass : kMinMass; }
Vec3 centerOfMassOf(const Rigidbody& rb) { return finiteOr(rb.centerOfMass, Vec3::zero()); }

// A pose for Bullet: a transform that is not finite (broken data) counts as the origin.
btTransform placeable(Vec3 p, const Quat& q) {
    if (!isFinite(p) || !isFinite(q)) return btTransform::getIdentity();
    return toBt(p, q);
}

}  // namespace

// A live motor makes its body kinematic: rebuildBodies and rebuildBody both ask here, so switching
// the motor on or off leads to a rebuild at the next sync.
bool motorLive(const BodyRecord& b) {
    CharacterMotor* m = b.motor.get();
    return m && m->isActiveAndEnabled();
}

// Defined here because the record owns a VehicleRig, which is a complete type only where
// BulletVehicle.h is included.
BodyRecord::BodyRecord() = default;
BodyRecord::~BodyRecord() = default;

BulletWorld::BulletWorld(World& world) : world_(world) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Made last, since it keeps plain pointers to the four parts above.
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
        // Rigs go first, because a rig's destructor removes its action from the Bullet world and
        // touches the chassis body. After that bodies and objects are taken out of the world
        // before their records free them.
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
        // Disabling only marks a record, so a collider switched off and on between two steps keeps
        // its record and its Bullet object.
        it->second->wanted = true;
        return;
    }
    auto r = std::make_unique<ColliderRecord>();
    r->ref = &c;
    r->key = key;
    r->order = nextOrder_++;
    r->tag.collider = r.get();
    // The kind is found once here, so that stateOf can read the settings on every sync without a
    // cast.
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
    // The version is part of each collider's state, so the next bindColliders looks up the body of
    // every collider again. Colliders that were static until now can then become parts of this
    // body.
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
    // Raised here as well, so that colliders left behind by this body are bound anew, for example
    // as static objects.
    ++bodiesVersion_;
    it->second->wanted = false;
    changed_ = true;
}

// ---- structure ----------------------------------------------------------------------------

void BulletWorld::sync() {
    // The order matters. Leavers go first, so that no collider is bound to a departing body;
    // binding then marks bodies dirty and retires replaced shapes; rebuilding moves the bodies to
    // their new shapes.
    dropLeavers();
    bindColliders();
    rebuildBodies();
    // Safe to free only after the rebuild, when bodies and compounds no longer point to these
    // shapes.
    retiredShapes_.clear();
    changed_ = false;
}

void BulletWorld::dropLeavers() {
    // A record also leaves when its component has vanished without having been disabled first.
    auto leaving = [](const auto& r) { return !r->wanted || !r->ref.present(); };
    bool bodiesLeave = std::any_of(bodies_.begin(), bodies_.end(), leaving);
    if (bodiesLeave) {
        // Colliders let go of a leaving body while its record still exists, since detach writes to
        // the owner. Triggers have an owner too and are covered.
        for (auto& c : colliders_)
            if (c->owner && leaving(c->owner)) detach(*c);
        for (auto& b : bodies_) {
            if (!leaving(b)) continue;
            // The rig's destructor uses the body, so it has to run before the body is removed and
            // freed.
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
            // Marks the owning body dirty, so the rebuild in the same sync drops this collider
            // from its shape.
            detach(*c);
            if (c->shape) retiredShapes_.push_back(std::move(c->shape));  // a compound may still hold it
            colliderIndex_.erase(c->key);
        }
        std::erase_if(colliders_, leaving);
    }
}

// Null for a body that is missing or marked to leave; a solid collider then becomes a static
// object of its own.
BodyRecord* BulletWorld::liveBody(const Rigidbody* rb) {
    if (!rb) return nullptr;
    auto it = bodyIndex_.find(entityKey(*rb));
    return it == bodyIndex_.end() || !it->second->wanted ? nullptr : it->second;
}

// Bullet places a body by its centre of mass. An unrotated object at (0, 1, 0) with centre of mass
// (0, -0.5, 0) has its Bullet frame at (0, 0.5, 0); writeBack subtracts the same offset again.
btTransform BulletWorld::bodyFrameOf(const BodyRecord& b) const {
    const Transform& t = b.ref->transform();
    Quat rot = t.rotation();
    return placeable(t.position() + rot * b.centerOfMass, rot);
}

// Must compute the pose just as movePart does: that method compares with exact equality, and a
// different rounding would look like a move on every step.
btTransform BulletWorld::localPoseOf(const ColliderRecord& c, const BodyRecord& owner) const {
    const Collider& col = *c.ref;
    Pose p = poseInFrame(col.transform(), &owner.ref->transform());
    return toBt(p.transformPoint(col.center) - owner.centerOfMass, p.rotation);
}

// Condenses what bindColliders reads into one number, so that an unchanged collider costs one
// comparison. A new setting that affects shape, place or surface has to be added here, or changes
// to it go unnoticed. A part is taken relative to its body, so that the body's own motion does not
// count as a change.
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
        // A trigger on a body keeps the body as its owner but stays a separate object, placed in
        // the world and not in the body's shape.
        bool part = owner && !trigger;
        Pose pose = poseInFrame(col.transform(), part ? &owner->ref->transform() : nullptr);
        std::optional<ShapeSpec> shapeDesc = shapeSpecOf(col, pose.scale);
        if (!shapeDesc) {
            if (!c.warned)
                world_.log().error("collider on \"" + col.gameObject().name() +
                                   "\": it has no shape of finite size and takes no part in physics");
            c.warned = true;
            detach(c);
            // Forgetting the spec makes the collider count as reshaped once its settings are
            // usable again.
            c.shapeDesc.reset();
            // Taken without an owner because detach has just cleared it. The state then matches on
            // the next sync, and the collider is skipped until something changes.
            c.state = stateOf(c, nullptr);
            continue;
        }
        bool reshape = !c.shapeDesc || *shapeDesc != *c.shapeDesc;
        // The last condition finds new records and colliders detached by dropLeavers. Their owner
        // may be null both before and now, so comparing owners alone would miss them.
        bool rebind = owner != c.owner || trigger != c.trigger || (!c.part && !c.object);
        if (reshape || rebind) {
            detach(c);
            if (reshape) {
                // The body may still use the old shape until it is rebuilt later in this sync, so
                // the shape is set aside and not freed.
                if (c.shape) retiredShapes_.push_back(std::move(c.shape));
                c.shape = makeShape(*shapeDesc);
                c.shapeDesc = shapeDesc;
            }
            // Stored before attach, which reads both when it makes a separate object.
            c.friction = col.friction;
            c.bounciness = col.bounciness;
            attach(c, owner, trigger, pose);
        } else {
            if (col.friction != c.friction || col.bounciness != c.bounciness) {
                c.friction = col.friction;
                c.bounciness = col.bounciness;
                if (c.part) {
                    // A body's friction and bounciness are set only in rebuildBody, so a part has
                    // to ask for a rebuild.
                    owner->dirty = true;
                } else {
                    c.object->setFriction(combinable(c.friction));
                    c.object->setRestitution(combinable(c.bounciness));
                }
            }
            if (c.part) movePart(c, pose);
            else place(c, pose);
        }
        // Computed again, because attach may have changed the owner and the state depends on it.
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
        // The index is the child's place in the compound, as rebuildBody numbered it. The last
        // argument refreshes the compound's bounds after the move.
        owner.compound->updateChildTransform(c.partIndex, pose, true);
        owner.body->activate(true);
    } else {
        // Without a compound the body uses the collider's shape directly, which works only at the
        // identity pose; a rebuild makes the compound that can hold the offset.
        owner.dirty = true;
    }
}

void BulletWorld::place(ColliderRecord& c, const Pose& world) {
    const Collider& col = *c.ref;
    Vec3 pos = world.transformPoint(col.center);
    Quat rot = world.rotation;
    // Returning on an equal pose keeps a still collider from waking its neighbours every step. A
    // pose that is not finite leaves the object where it was.
    if ((pos == c.placedPosition && rot == c.placedRotation) || !isFinite(pos) || !isFinite(rot)) return;
    c.placedPosition = pos;
    c.placedRotation = rot;
    c.object->setWorldTransform(toBt(pos, rot));
    if (!c.trigger) {
        // Bullet refreshes the boxes of active objects only, and static solids are set to sleep in
        // attach, so theirs is updated by hand. Triggers stay active and need no such call.
        dynamics_->updateSingleAabb(c.object.get());
        // Bodies that rested on the collider in its old place must wake, or they would stay asleep
        // in mid-air.
        wakeTouching(*c.object);
    }
}

void BulletWorld::attach(ColliderRecord& c, BodyRecord* owner, bool trigger, const Pose& pose) {
    c.owner = owner;
    c.trigger = trigger;
    if (owner && !trigger) {
        // A part gets no Bullet object of its own; rebuildBodies gathers it into the body's shape.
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
    // Overlaps are still detected, but the solver pushes nothing away.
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
    // Shape, pose and flags have to be set by now, since Bullet takes the object's first bounding
    // box when it is added.
    dynamics_->addCollisionObject(o.get());
    c.object = std::move(o);
}

// Can be called again on a collider that is already detached. It leaves the shape alone: a body
// may hold it until the rebuild, and attach can use it again.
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
    // Has to precede the removal, which also discards the contacts that lead to the neighbours.
    wakeTouching(o);
    dynamics_->removeCollisionObject(&o);
}

// Finds neighbours through the contact pairs of the last collision pass, so the object must still
// be in the world. A pair can exist before its shapes touch, so bodies that are merely close may
// wake too. It walks all pairs in the world on each call.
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
    // The lookups are repeated only when the number of components changes or when a remembered one
    // has vanished, which shows as a reference that is set but not present.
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
        // These changes need the body taken out and added again; a change of mass alone is handled
        // in place below.
        if (!b.inWorld || kinematic != b.kinematic || !(centerOfMassOf(rb) == b.centerOfMass)) b.dirty = true;
        if (b.dirty) {
            b.parts.clear();
            anyDirty = true;
        } else if (massOf(rb) != b.mass) {
            b.mass = massOf(rb);
            if (!b.kinematic) {
                btVector3 inertia;
                // The inertia depends on both mass and shape, so it has to follow the mass.
                b.body->getCollisionShape()->calculateLocalInertia(b.mass, inertia);
                b.body->setMassProps(b.mass, inertia);
                b.body->updateInertiaTensor();
                b.body->activate(true);
            }
        }
    }
    if (!anyDirty) return;
    // One pass over the colliders fills the lists of all dirty bodies. Parts therefore stand in
    // the order of colliders_, and the first of them gives the body its surface values.
    for (auto& c : colliders_)
        if (c->part && c->owner->dirty) c->owner->parts.push_back(c.get());
    for (auto& b : bodies_)
        if (b->dirty) rebuildBody(*b);
}

void BulletWorld::rebuildBody(BodyRecord& b) {
    const Rigidbody& rb = *b.ref;
    if (b.inWorld) {
        // Neighbours are woken while their contacts with the old shape still exist.
        wakeTouching(*b.body);
        dynamics_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.kinematic = rb.isKinematic() || motorLive(b);
    b.centerOfMass = centerOfMassOf(rb);
    b.mass = massOf(rb);

    // Held until the end of the method, because an existing Bullet body points to the old compound
    // until setCollisionShape below.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    btCollisionShape* shape = nullptr;
    for (std::size_t i = 0; i < b.parts.size(); ++i) {
        b.parts[i]->localPose = localPoseOf(*b.parts[i], b);
        // The number must equal the order of the addChildShape calls, since movePart uses it to
        // address the child.
        b.parts[i]->partIndex = static_cast<int>(i);
    }
    b.solid = !b.parts.empty();
    if (!b.solid) {
        // Bullet needs a shape even for a body without solid colliders; this sphere also supplies
        // its inertia.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.5f);
        shape = b.placeholder.get();
    } else if (b.parts.size() == 1 && b.parts.front()->localPose == btTransform::getIdentity()) {
        // A single part that sits exactly on the body frame is used as it is, which saves the
        // compound's extra layer.
        shape = b.parts.front()->shape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderRecord* p : b.parts) b.compound->addChildShape(p->localPose, p->shape.get());
        shape = b.compound.get();
    }

    float mass = b.kinematic ? 0.0f : b.mass;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) shape->calculateLocalInertia(mass, inertia);
    // An existing Bullet body is reused, so a dynamic body keeps its velocity through a rebuild
    // and a vehicle rig's pointer to its chassis stays valid.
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
    // Bullet marks a body of zero mass as static, so that flag is cleared after the mass is set; a
    // kinematic body should carry only the kinematic one.
    int flags = b.body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    // Without this flag addRigidBody would give the body the world's gravity, which is zero here.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Forgetting the gravity and using a drag of -1 makes prepareBodies send the current values
    // before the next step.
    b.gravity.reset();
    b.drag = b.angularDrag = -1.0f;
    b.body->setFriction(b.solid ? combinable(b.parts.front()->friction) : combinable(kDefaultFriction));
    b.body->setRestitution(b.solid ? combinable(b.parts.front()->bounciness) : 0.0f);
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (!b.kinematic && b.solid) {
        // Motion beyond the smallest half extent in one step is swept, so that the body does not
        // pass through thin walls. A box of size (1, 0.2, 1) has h = 0.1 and is swept with a
        // sphere of radius 0.08.
        float h = smallestHalfExtent(*shape);
        b.body->setCcdMotionThreshold(h);
        b.body->setCcdSweptSphereRadius(h * 0.8f);
    } else {
        // Zero switches the sweep off.
        b.body->setCcdMotionThreshold(0.0f);
    }
    b.body->setCenterOfMassTransform(bodyFrameOf(b));
    if (b.kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        // The forced call is needed because Bullet's plain setter does not leave
        // DISABLE_DEACTIVATION once it is set, as happens when a body turns from kinematic to
        // dynamic.
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->forceActivationState(b.vehicle ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.body->activate(true);
    }
    dynamics_->addRigidBody(b.body.get());
    b.inWorld = true;
    b.dirty = false;
    b.asleep = false;
    // Recorded as if just written, so that prepareBodies does not mistake the pose set here for a
    // move by the game.
    b.writtenPosition = rb.transform().position();
    b.writtenRotation = rb.transform().rotation();
}

}  // namespace mb::bullet
