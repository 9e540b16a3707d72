// A wheel's model turns with its physics wheel: spin about the axle, steering on a front wheel.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/PlayTypes.h"
#include "play/WheelModel.h"

namespace mb {
namespace {

// 1 when the two rotations are the same (either sign of the quaternion).
float same(const Quat& a, const Quat& b) { return std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w); }

TEST(WheelModel, SpinsWithItsWheelAndSteersOnlyWhereTheWheelSteers) {
    TypeRegistry& r = TypeRegistry::global();
    registerPlatformTypes(r);
    registerPhysicsTypes(r);
    registerPlayTypes(r);
    World world;
    VehicleController* vehicle = nullptr;
    VehicleWheel *front = nullptr, *rear = nullptr;
    WheelModel *frontModel = nullptr, *rearModel = nullptr;
    {
        // The scope closes before the first frame, so the car, its wheels and the links between
        // them are complete when the world first steps. The raw pointers declared outside it are
        // how the checks reach the parts afterwards.
        World::BuildScope scope(world);
        GameObject& car = world.createObject("Car");
        vehicle = &car.addComponent<VehicleController>();
        vehicle->maxSteerAngle = 30.0f;
        GameObject& wheels = world.createObject("Wheel Colliders");
        wheels.transform().setParent(&car.transform());
        for (bool steers : {true, false}) {
            GameObject& axle = world.createObject(steers ? "FL" : "RL");
            axle.transform().setParent(&wheels.transform());
            VehicleWheel& w = axle.addComponent<VehicleWheel>();
            w.steers = steers;
            GameObject& model = world.createObject(steers ? "Wheel FL" : "Wheel RL");
            model.transform().setParent(&car.transform());
            // The quarter turn about Z lays the model's own Y axis across the car, so that Y
            // becomes the axle the model spins about.
            model.transform().setLocalEulerAngles({0, 0, 90});
            WheelModel& m = model.addComponent<WheelModel>();
            // The model hangs from the car, not from the wheel's object, so this pointer is its
            // link to the wheel that drives it.
            m.wheel = &w;
            (steers ? front : rear) = &w;
            (steers ? frontModel : rearModel) = &m;
        }
    }
    const Quat rest = Quat::euler(0, 0, 90);
    world.frame(1.0f / 60.0f);
    EXPECT_NEAR(same(frontModel->transform().localRotation(), rest), 1.0f, 1e-5f) << "at rest it keeps its pose";

    vehicle->setInput(0.0f, 0.0f, 0.5f);
    vehicle->setMeasured(5.0f, 2, 15.0f);  // the physics turned the steering wheels half way
    // Both wheels get the same 90 degrees of spin, so a difference between the two models can come
    // only from steering.
    front->setMeasured(true, 90.0f);
    rear->setMeasured(true, 90.0f);
    world.frame(1.0f / 60.0f);
    // Multiplying on the right spins the model about its own Y axis, the axle, before the rest
    // pose tilts it.
    const Quat spun = rest * Quat::euler(0, 90, 0);
    EXPECT_NEAR(same(rearModel->transform().localRotation(), spun), 1.0f, 1e-5f) << "the rear wheel only spins";
    // Multiplying on the left turns the spun wheel about the car's upright Y axis. Order matters:
    // on the right, the 15 degrees would merely add to the spin, giving 105 instead of 90 and no
    // steering.
    const Quat steered = Quat::euler(0, 15, 0) * spun;
    EXPECT_NEAR(same(frontModel->transform().localRotation(), steered), 1.0f, 1e-5f)
        << "the front wheel spins and steers as far as its physics wheel has turned";
}

}  // namespace
}  // namespace mb
