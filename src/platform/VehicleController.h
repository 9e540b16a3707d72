#pragma once
// A wheeled vehicle of the vehicle physics package: the controller on the vehicle's rigid body and
// the wheels under the vehicle's direct child named "Wheel Colliders".
//
//   truck               Rigidbody, BoxCollider (the chassis), VehicleController
//     Wheel Colliders
//       front left      a wheel (VehicleWheel optional)
//       front right
//       ...
//
// Each child of "Wheel Colliders" that is active is one wheel. The wheel object's position is the
// top of its suspension: at rest the wheel's centre hangs up to `suspensionDistance` below it
// along the vehicle's down axis and the tyre touches the ground `radius` further down. A wheel
// child without a VehicleWheel behaves like one with the default fields, except that it steers
// when it sits ahead of the body's centre of mass.
//
// While the controller is enabled and the vehicle has a driver, the input drives it: throttle
// pushes forward (+z) or, below 0, backward; brake slows it; steer turns the steering wheels
// (positive to the right). While the controller is disabled, or nobody drives, the vehicle brakes
// with `brakeForce` on every wheel and holds where it is.
// The wheels work while "Wheel Colliders" is active and the body is dynamic; otherwise the
// vehicle has no wheel physics and rests on its own colliders. The wheel objects carry no solid
// colliders: one there would be a part of the body like any other.
// Holding brakes grip like static friction: a held vehicle stays put on a slope as long as its
// brake force on the grounded wheels can take the pull of gravity.
// Handling: with a driver and neither throttle nor brake the vehicle coasts down at
// `coastDeceleration` (rolling resistance and engine braking together); in reverse the motor
// stops pushing beyond `maxReverseSpeed`. The motor pushes with `motorForce` a wheel from a
// standstill, and with no more than `motorPower` in all once under way, so that it pulls away at
// once and gathers speed the faster it goes the more slowly (as an engine through its gears).
// The steering angle eases off with speed, down to `steerAtTopSpeed` of `maxSteerAngle` at
// `maxSpeed`, and never asks for more sideways acceleration than `maxCornering`, so that full lock
// at speed turns hard without the tail stepping out. The wheels turn towards the steering input
// at `steerSpeed` (a whole lock, centre to full, in 1 / steerSpeed seconds) and come back to the
// centre twice as fast.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class GameObject;

class VehicleController : public Component {
public:
    float motorForce = 2500.0f;   // newtons per driven wheel at full throttle
    float brakeForce = 6000.0f;   // newtons per wheel at full brake, and when holding
    float maxSteerAngle = 30.0f;  // degrees at full steer
    float maxSpeed = 30.0f;       // metres per second; the motor stops pushing beyond it
    float maxReverseSpeed = 8.0f;    // metres per second backwards
    float coastDeceleration = 3.0f;  // metres per second per second with no throttle and no brake
    float steerAtTopSpeed = 0.35f;   // the share of maxSteerAngle left at maxSpeed
    float motorPower = 0.0f;         // watts for all driven wheels together; 0: no limit
    float maxCornering = 0.0f;       // metres per second per second sideways at full lock; 0: no limit
    float steerSpeed = 0.0f;         // whole locks per second the wheels turn; 0: at once
    Ref<GameObject> driver;       // who drives; absent: nobody, the vehicle holds

    bool hasDriver() const;

    // Throttle -1..1, brake 0..1, steer -1..1; values outside are clamped, values that are not
    // numbers count as 0. Kept until changed.
    void setInput(float throttle, float brake, float steer);
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }

    // What the wheels did at the last physics step: the speed along the vehicle's forward axis
    // (metres per second, negative when reversing) and how many wheels touch the ground.
    float speed() const { return speed_; }
    int groundedWheels() const { return groundedWheels_; }
    // The angle of the steering wheels at the last physics step, degrees (positive to the right).
    float steerAngle() const { return steerAngle_; }
    void setMeasured(float speed, int groundedWheels, float steerAngle = 0.0f) {
        speed_ = speed;
        groundedWheels_ = groundedWheels;
        steerAngle_ = steerAngle;
    }

    static void reflect(TypeBuilder<VehicleController>& t);

private:
    float throttle_ = 0.0f, brake_ = 0.0f, steer_ = 0.0f;
    float speed_ = 0.0f;
    int groundedWheels_ = 0;
    float steerAngle_ = 0.0f;
};

// Optional settings of one wheel, on a child of "Wheel Colliders".
class VehicleWheel : public Component {
public:
    float radius = 0.4f;               // metres
    float suspensionDistance = 0.3f;   // travel of the suspension, metres
    float suspensionStiffness = 30.0f; // spring rate per kilogram of vehicle: 20 soft, 50 firm
    float suspensionDamping = 0.3f;    // 0..1 of critical damping
    float grip = 2.0f;                 // tyre friction; higher holds corners better
    bool steers = false;
    bool driven = true;

    // The wheel at the last physics step: on the ground, and its spin about its axle in degrees.
    bool grounded() const { return grounded_; }
    float spin() const { return spin_; }
    void setMeasured(bool grounded, float spinDegrees) {
        grounded_ = grounded;
        spin_ = spinDegrees;
    }

    static void reflect(TypeBuilder<VehicleWheel>& t);

private:
    bool grounded_ = false;
    float spin_ = 0.0f;
};

}  // namespace mb
