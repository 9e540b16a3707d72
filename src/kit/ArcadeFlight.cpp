/*
 * Each fixed step moves the speed toward what the throttle asks, turns the transform by the
 * inputs, then sends the aircraft along its new nose. The turning comes before the velocity, so a
 * step's input already counts in that step's movement.
 */
#include "kit/ArcadeFlight.h"

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/World.h"

namespace mb {

void ArcadeFlight::start() { speed_ = std::max(speed_, MinSpeed); }

void ArcadeFlight::fixedUpdate() {
    const float dt = Time::kFixedStep;
    // Half throttle with the default limits asks for 8 + 0.5 * 52 = 34 metres per second.
    const float target = MinSpeed + throttle * (MaxSpeed - MinSpeed);
    speed_ += (target - speed_) * std::min(1.0f, Acceleration * dt);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    speed_ = std::clamp(speed_, MinSpeed, std::max(MinSpeed, MaxSpeed));

    Transform& t = transform();
    // Positive: the left wing is down. Read from the wing itself, not from Euler angles, which
    // swing wildly in a steep climb or dive (and would roll the aircraft over as it levels).
    const float bank = std::asin(std::clamp(t.right().y, -1.0f, 1.0f)) * kRadToDeg;
    float rollInput = roll;
    // Without roll input the bank itself becomes the input; at the default LevelRate it reaches
    // full strength from 30 degrees.
    if (std::fabs(roll) < 0.01f) rollInput = std::clamp(bank / 45.0f * LevelRate, -1.0f, 1.0f);
    // A bank of 30 degrees to the right adds 0.5 * 45 = 22.5 degrees per second to the right.
    const float turn = yaw * YawRate - std::sin(bank * kDegToRad) * BankTurn;
    t.rotate({-pitch * PitchRate * dt, 0.0f, 0.0f}, Space::Self);
    t.rotate({0.0f, turn * dt, 0.0f}, Space::World);
    t.rotate({0.0f, 0.0f, -rollInput * RollRate * dt}, Space::Self);

    const Vec3 velocity = t.forward() * speed_;
    // A kinematic body is turned above but not moved here.
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>(); body && !body->isKinematic()) {
        body->useGravity = false;
        body->setVelocity(velocity);
        body->setAngularVelocity({0, 0, 0});
    } else if (!body) {
        t.setPosition(t.position() + velocity * dt);
    }
}

void ArcadeFlight::onDisable() {
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) body->useGravity = true;
}

void ArcadeFlight::reflect(TypeBuilder<ArcadeFlight>& t) {
    t.base<FlightController>()
        .field("MinSpeed", &ArcadeFlight::MinSpeed)
        .field("MaxSpeed", &ArcadeFlight::MaxSpeed)
        .field("Acceleration", &ArcadeFlight::Acceleration)
        .field("PitchRate", &ArcadeFlight::PitchRate)
        .field("RollRate", &ArcadeFlight::RollRate)
        .field("YawRate", &ArcadeFlight::YawRate)
        .field("BankTurn", &ArcadeFlight::BankTurn)
        .field("LevelRate", &ArcadeFlight::LevelRate);
}

}  // namespace mb
