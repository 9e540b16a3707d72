#include "engine/physics/BulletVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletFilters.h"
#include "engine/physics/BulletMath.h"
#include "platform/GameObject.h"

namespace mb::bullet {
namespace {

constexpr const char* kWheelsName = "Wheel Colliders";
constexpr float kRollInfluence = 0.1f;  // how much side grip rolls the body; 1 is a real car
constexpr float kHoldSpeed = 0.5f;      // m/s; slower than this, held brakes stick like static friction

}  // namespace

void wheelsOf(const BodyRecord& chassis, std::vector<WheelSpec>& out) {
    out.clear();
    Transform& body = chassis.ref->transform();
    Transform* holder = nullptr;
    for (Transform* child : body.children())
        if (child->gameObject().name() == kWheelsName) {
            holder = child;
            break;
        }
    if (!holder || !holder->gameObject().activeInHierarchy()) return;
    static const VehicleWheel defaults;
    for (Transform* w : holder->children()) {
        GameObject& o = w->gameObject();
        if (!o.activeInHierarchy()) continue;
        WheelSpec s;
        s.connection = poseInFrame(*w, &body).position - chassis.centerOfMass;
        if (!isFinite(s.connection)) continue;
        VehicleWheel* settings = o.getComponent<VehicleWheel>();
        const VehicleWheel& v = settings ? *settings : defaults;
        s.settings = settings;
        s.radius = std::max(finiteOr(v.radius, defaults.radius), 0.01f);
        s.suspensionDistance = std::max(finiteOr(v.suspensionDistance, defaults.suspensionDistance), 0.01f);
        s.stiffness = std::max(finiteOr(v.suspensionStiffness, defaults.suspensionStiffness), 0.1f);
        s.damping = std::clamp(finiteOr(v.suspensionDamping, defaults.suspensionDamping), 0.0f, 1.0f);
        s.grip = std::max(finiteOr(v.grip, defaults.grip), 0.0f);
        s.steers = settings ? v.steers : s.connection.z > 0.0f;
        s.driven = v.driven;
        out.push_back(s);
    }
}

VehicleRig::VehicleRig(btDiscreteDynamicsWorld& world, BodyRecord& chassis, std::vector<WheelSpec> wheels)
    : world_(world), chassis_(chassis), wheels_(std::move(wheels)), rays_(world, chassis) {
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis.body.get(), &rays_);
    vehicle_->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);  // with up y, Bullet rolls this wheel towards +z
    for (const WheelSpec& s : wheels_) {
        btWheelInfo& w = vehicle_->addWheel(toBt(s.connection), down, axle, s.suspensionDistance, s.radius,
                                            tuning_, s.steers);
        w.m_suspensionStiffness = s.stiffness;
        float critical = 2.0f * std::sqrt(s.stiffness);
        w.m_wheelsDampingCompression = s.damping * critical;
        w.m_wheelsDampingRelaxation = s.damping * critical;
        w.m_frictionSlip = s.grip;
        w.m_rollInfluence = kRollInfluence;
        w.m_maxSuspensionTravelCm = s.suspensionDistance * 100.0f;
        w.m_maxSuspensionForce = 1e9f;
    }
    vehicle_->resetSuspension();
    // The wheelbase, from the rearmost wheel to the foremost, for the steering's cornering limit.
    float front = -1e9f, back = 1e9f;
    for (const WheelSpec& s : wheels_) {
        front = std::max(front, s.connection.z);
        back = std::min(back, s.connection.z);
    }
    wheelbase_ = wheels_.empty() ? 0.0f : std::max(front - back, 0.0f);
    chassis.body->setActivationState(DISABLE_DEACTIVATION);
    world_.addAction(vehicle_.get());
}

VehicleRig::~VehicleRig() {
    world_.removeAction(vehicle_.get());
    if (chassis_.body && !chassis_.kinematic) chassis_.body->forceActivationState(ACTIVE_TAG);
}

void VehicleRig::drive(const VehicleController& c, Vec3 gravity, float dt) {
    btRigidBody& chassis = *vehicle_->getRigidBody();
    float speed = chassis.getLinearVelocity().dot(vehicle_->getForwardVector());
    bool driving = c.isActiveAndEnabled() && c.hasDriver();
    float maxSpeed = finiteOr(c.maxSpeed, 0.0f);
    float motorForce = finiteOr(c.motorForce, 0.0f);
    float brakeForce = std::max(finiteOr(c.brakeForce, 0.0f), 0.0f);
    float maxReverse = std::max(finiteOr(c.maxReverseSpeed, maxSpeed), 0.0f);
    float throttle = driving ? c.throttle() : 0.0f;
    if ((throttle > 0.0f && speed >= maxSpeed) || (throttle < 0.0f && speed <= -maxReverse)) throttle = 0.0f;
    float brake = driving ? c.brake() : 1.0f;
    if (brake > 0.0f) throttle = 0.0f;  // Bullet ignores the brake of a wheel that drives
    // Coasting: rolling resistance and engine braking, shared by the wheels on the ground.
    float coastImpulse = 0.0f;
    if (driving && throttle == 0.0f && brake == 0.0f && c.groundedWheels() > 0 && chassis.getInvMass() > 0.0f) {
        float decel = std::max(finiteOr(c.coastDeceleration, 0.0f), 0.0f);
        coastImpulse = decel / chassis.getInvMass() / static_cast<float>(c.groundedWheels()) * dt;
    }
    // Steering eases off with speed, so that a fast vehicle does not spin out at full lock: a share
    // of the lock at top speed, and no more than the sideways acceleration the tyres hold well.
    float ease = maxSpeed > 0.0f ? std::clamp(std::fabs(speed) / maxSpeed, 0.0f, 1.0f) : 0.0f;
    float atTop = std::clamp(finiteOr(c.steerAtTopSpeed, 1.0f), 0.0f, 1.0f);
    float lock = std::max(finiteOr(c.maxSteerAngle, 0.0f), 0.0f) * (1.0f + (atTop - 1.0f) * ease) * kDegToRad;
    float cornering = std::max(finiteOr(c.maxCornering, 0.0f), 0.0f);
    if (cornering > 0.0f && wheelbase_ > 0.0f && std::fabs(speed) > 0.1f)
        lock = std::min(lock, std::atan(wheelbase_ * cornering / (speed * speed)));
    float wanted = driving ? c.steer() * lock : 0.0f;
    // The wheels turn towards the wanted angle at the steering speed, back to the centre faster.
    float rate = std::max(finiteOr(c.steerSpeed, 0.0f), 0.0f);
    if (rate > 0.0f && lock > 0.0f) {
        bool centring = std::fabs(wanted) < std::fabs(steer_) || wanted * steer_ < 0.0f;
        float most = rate * (centring ? 2.0f : 1.0f) * lock * dt;
        steer_ += std::clamp(wanted - steer_, -most, most);
    } else {
        steer_ = wanted;
    }
    float steer = steer_;
    // The motor: its whole force from a standstill, no more than its power once rolling.
    float drivenForce = throttle * motorForce;
    float power = std::max(finiteOr(c.motorPower, 0.0f), 0.0f);
    int drivenOnGround = 0;
    for (int i = 0; i < static_cast<int>(wheels_.size()); ++i)
        if (wheels_[static_cast<std::size_t>(i)].driven && vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact)
            ++drivenOnGround;
    if (power > 0.0f && drivenOnGround > 0 && drivenForce != 0.0f) {
        float most = power / std::max(std::fabs(speed), 1.0f) / static_cast<float>(drivenOnGround);
        drivenForce = std::clamp(drivenForce, -most, most);
    }
    int grounded = 0;
    for (int i = 0; i < static_cast<int>(wheels_.size()); ++i) {
        const WheelSpec& s = wheels_[static_cast<std::size_t>(i)];
        vehicle_->applyEngineForce(s.driven ? drivenForce : 0.0f, i);
        // Bullet's brake is the impulse a wheel may take in one step.
        vehicle_->setBrake(std::max(brake * brakeForce * dt, coastImpulse), i);
        vehicle_->setSteeringValue(s.steers ? steer : 0.0f, i);
        grounded += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    }
    // Bullet's tyre friction takes away speed after the step has moved the body, so on a slope a
    // braked vehicle would creep down a little every step. Held brakes grip like static friction
    // instead: they take up the pull of gravity along the ground, as far as their force goes.
    if (brake >= 1.0f && grounded > 0 && std::fabs(speed) < kHoldSpeed && chassis.getInvMass() > 0.0f) {
        const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
        btVector3 forward = basis.getColumn(2), right = basis.getColumn(0);
        btVector3 g = toBt(gravity);
        btVector3 pull = (forward * g.dot(forward) + right * g.dot(right)) / chassis.getInvMass();
        float most = brakeForce * static_cast<float>(grounded);
        if (pull.length() <= most) chassis.applyCentralForce(-pull);
    }
}

void VehicleRig::measure(VehicleController& c) {
    float speed = vehicle_->getRigidBody()->getLinearVelocity().dot(vehicle_->getForwardVector());
    int grounded = 0;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        bool contact = w.m_raycastInfo.m_isInContact;
        grounded += contact ? 1 : 0;
        if (VehicleWheel* v = wheels_[static_cast<std::size_t>(i)].settings.get())
            v->setMeasured(contact, std::fmod(w.m_rotation * kRadToDeg, 360.0f));
    }
    c.setMeasured(speed, grounded, steer_ * kRadToDeg);
}

void* VehicleRig::WheelRays::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    QueryFilter filter;
    filter.ignore = &self_;
    NearestRay ray(filter);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, ray.m_closestHitFraction);
    result.m_hitNormalInWorld = ray.normal;
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace mb::bullet
