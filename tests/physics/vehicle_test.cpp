// The vehicle package: throttle drives, steer turns, no driver or a disabled controller holds,
// "Wheel Colliders" switched off leaves the body on its own colliders.

#include <cmath>

#include "PhysicsFixture.h"

namespace mb::test {
namespace {

// Each test begins with a car that has had one second to settle at the origin with its driver set,
// so the checks can compare x, z and heading with zero. A longer setup or a different start
// position would shift all these numbers.
class VehicleDrive : public PhysicsTest {
protected:
    VehicleDrive() {
        ground();
        car = vehicle({0, 0, 0});
        driver = &object("driver", {0, 0, 0});
        car.controller->driver = driver;
        seconds(1.0f);  // settle on the suspension
    }
    Vec3 position() const { return car.root->transform().position(); }
    // The x part goes first into atan2, so a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
    // The result jumps at 180, so headings may be subtracted only for turns well short of that.
    float heading() const {  // degrees, 0 along +z, positive towards +x
        Vec3 f = car.root->transform().forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }

    Vehicle car;
    GameObject* driver = nullptr;
};

TEST_F(VehicleDrive, StandsOnItsWheels) {
    EXPECT_EQ(car.controller->groundedWheels(), 4);
    // The body rides above the ground on the suspension, not on its own box.
    EXPECT_GT(position().y - 0.4f, 0.25f);
    EXPECT_NEAR(position().x, 0.0f, 0.01f);
    EXPECT_NEAR(position().z, 0.0f, 0.01f);
}

TEST_F(VehicleDrive, ThrottleDrivesForwardAndBackward) {
    // The tests use the three inputs as throttle, brake and steer. They stay set until the next
    // call.
    car.controller->setInput(1, 0, 0);
    seconds(3.0f);
    EXPECT_GT(position().z, 5.0f);
    EXPECT_NEAR(position().x, 0.0f, 0.1f);
    EXPECT_GT(car.controller->speed(), 3.0f);
    EXPECT_NEAR(heading(), 0.0f, 1.0f);

    car.controller->setInput(0, 1, 0);
    seconds(3.0f);
    EXPECT_NEAR(car.controller->speed(), 0.0f, 0.05f);
    // Braking ends far along +z, so the way back is measured from here and not from the origin.
    float stopped = position().z;
    car.controller->setInput(-1, 0, 0);
    seconds(2.0f);
    EXPECT_LT(position().z, stopped - 2.0f);
    EXPECT_LT(car.controller->speed(), -1.0f);
}

TEST_F(VehicleDrive, SteerTurnsRightAndLeft) {
    car.controller->setInput(1, 0, 0.5f);
    seconds(1.5f);
    EXPECT_GT(position().x, 0.5f);
    EXPECT_GT(heading(), 10.0f);
    EXPECT_LT(heading(), 90.0f);
    // The second half asks only for a change: with 40 degrees here, the heading must fall below
    // 30, not turn left of zero.
    float right = heading();
    car.controller->setInput(1, 0, -0.5f);
    seconds(1.0f);
    EXPECT_LT(heading(), right - 10.0f);
}

TEST_F(VehicleDrive, DisabledControllerStopsAndHolds) {
    car.controller->setInput(1, 0, 0);
    seconds(3.0f);
    // An assert, because a car that never got going would pass the stopping checks without testing
    // anything.
    ASSERT_GT(car.controller->speed(), 3.0f);
    car.controller->setEnabled(false);
    seconds(3.0f);
    EXPECT_NEAR(car.controller->speed(), 0.0f, 0.05f);
    // Taken once the car has stopped, so the next two seconds measure holding and not the braking
    // distance.
    float z = position().z;
    seconds(2.0f);
    EXPECT_NEAR(position().z, z, 0.01f);  // the throttle is still set, but nothing drives
    car.controller->setEnabled(true);
    seconds(1.0f);
    EXPECT_GT(position().z, z + 0.5f);
}

TEST_F(VehicleDrive, WithoutDriverItHolds) {
    car.controller->driver = nullptr;
    car.controller->setInput(1, 0, 1);
    seconds(2.0f);
    EXPECT_NEAR(position().z, 0.0f, 0.02f);
    EXPECT_NEAR(heading(), 0.0f, 0.5f);
}

TEST_F(VehicleDrive, WheelCollidersOffLeavesItOnItsOwnBox) {
    float riding = position().y;
    car.wheels->setActive(false);
    seconds(2.0f);
    EXPECT_NEAR(position().y, 0.4f, 0.03f);  // the box, 0.8 high, on the ground
    EXPECT_LT(position().y, riding);
    EXPECT_EQ(car.controller->groundedWheels(), 0);
    car.controller->setInput(1, 0, 0);
    seconds(1.0f);
    EXPECT_NEAR(position().z, 0.0f, 0.05f);  // no wheels, no drive

    // The throttle is still set, so within one second the car must get back on its wheels and
    // drive off.
    car.wheels->setActive(true);
    seconds(1.0f);
    EXPECT_GT(position().z, 0.3f);
    EXPECT_EQ(car.controller->groundedWheels(), 4);
}

TEST_F(VehicleDrive, KinematicVehicleStaysPut) {
    car.body->setKinematic(true);
    Vec3 p = position();
    car.controller->setInput(1, 0, 0);
    seconds(2.0f);
    // Exact equality: a kinematic body may not drift even by a rounding error.
    EXPECT_EQ(position(), p);
    car.body->setKinematic(false);
    seconds(2.0f);
    EXPECT_GT(position().z, p.z + 1.0f);
}

TEST_F(PhysicsTest, ParkedVehicleHoldsOnASlope) {
    GameObject& hill = object("hill", {0, 0, 0});
    hill.transform().setRotation(Quat::euler(-10, 0, 0));  // rising towards +z
    addBox(hill, {40, 1, 40});
    // 0.5 is half the thickness of the hill's box; the other 0.2 starts the car above the surface.
    Vehicle car = vehicle({0, 0.5f + 0.2f, 0});
    car.root->transform().setRotation(Quat::euler(-10, 0, 0));
    seconds(1.0f);
    // Read after a second of settling, so that only creeping down the slope counts against the
    // 0.05.
    Vec3 p = car.root->transform().position();
    seconds(3.0f);
    EXPECT_LT(distance(car.root->transform().position(), p), 0.05f);
}

TEST_F(PhysicsTest, WheelSettingsOverrideTheDefaults) {
    ground();
    Vehicle car = vehicle({0, 0, 0});
    for (Transform* w : car.wheels->transform().children()) {
        VehicleWheel& s = w->gameObject().addComponent<VehicleWheel>();
        s.driven = false;  // nothing drives
    }
    car.controller->driver = car.root;
    car.controller->setInput(1, 0, 0);
    seconds(2.0f);
    EXPECT_NEAR(car.root->transform().position().z, 0.0f, 0.05f);
    // Wheels in the air would keep the car still as well, so this shows that the settings are what
    // stopped it.
    for (Transform* w : car.wheels->transform().children()) EXPECT_TRUE(w->gameObject().getComponent<VehicleWheel>()->grounded());
}

}  // namespace
}  // namespace mb::test
