#pragma once
// A vehicle of the vehicle physics package on Bullet's raycast vehicle: one suspension ray per
// wheel child of "Wheel Colliders", engine force, brakes and steering from the controller.

#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletRecords.h"
#include "platform/VehicleController.h"

namespace mb::bullet {

// One wheel as the scene has it now.
struct WheelSpec {
    Ref<VehicleWheel> settings;  // absent: the defaults
    Vec3 connection;             // top of the suspension, in the chassis' Bullet frame
    float radius = 0.0f, suspensionDistance = 0.0f, stiffness = 0.0f, damping = 0.0f, grip = 0.0f;
    bool steers = false, driven = false;
    bool operator==(const WheelSpec&) const = default;
};

// The wheels of the body's vehicle: the active children of its active direct child
// "Wheel Colliders". Empty when there is no such child or it is inactive: no wheel physics.
// Written into `out` (cleared first), so that a step reuses its room.
void wheelsOf(const BodyRecord& chassis, std::vector<WheelSpec>& out);

class VehicleRig {
public:
    VehicleRig(btDiscreteDynamicsWorld& world, BodyRecord& chassis, std::vector<WheelSpec> wheels);
    ~VehicleRig();
    VehicleRig(const VehicleRig&) = delete;
    VehicleRig& operator=(const VehicleRig&) = delete;

    const std::vector<WheelSpec>& wheels() const { return wheels_; }
    // Sets engine force, brakes and steering for the coming step.
    void drive(const VehicleController& controller, Vec3 gravity, float dt);
    // Reports speed and wheel contact after the step.
    void measure(VehicleController& controller);

private:
    class WheelRays : public btVehicleRaycaster {
    public:
        WheelRays(btDiscreteDynamicsWorld& world, const BodyRecord& self) : world_(world), self_(self) {}
        void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    private:
        btDiscreteDynamicsWorld& world_;
        const BodyRecord& self_;
    };

    btDiscreteDynamicsWorld& world_;
    BodyRecord& chassis_;
    std::vector<WheelSpec> wheels_;
    WheelRays rays_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float wheelbase_ = 0.0f;  // metres from the rearmost wheel to the foremost
    float steer_ = 0.0f;      // the wheels' steering angle now, radians
};

}  // namespace mb::bullet
