// The physics verbs of scenario files.

#include <cmath>

#include "PhysicsFixture.h"
#include "scenario/BodyControls.h"

namespace mb::test {
namespace {

class Verbs : public PhysicsTest {};

// The verbs return an empty string on success and a message otherwise, so each call is compared
// with "".
TEST_F(Verbs, DriveAVehicleForSomeTime) {
    ground();
    Vehicle car = vehicle({0, 0, 0});
    GameObject& robot = object("robot", {0, 0, 0});
    EXPECT_EQ(setVehicleDriver(*car.root, &robot), "");
    EXPECT_EQ(setVehicleInput(*car.root, 1, 0, 0), "");
    seconds(2.0f);
    EXPECT_GT(car.root->transform().position().z, 2.0f);
}

TEST_F(Verbs, WalkACharacter) {
    ground();
    CharacterMotor& m = walker({0, 0, 0});
    EXPECT_EQ(setCharacterInput(m.gameObject(), 1, 0, 0, true), "");
    // No step has run yet, so the jump is still waiting to be used.
    EXPECT_TRUE(m.jumpRequested());
    seconds(1.0f);
    EXPECT_GT(m.transform().position().z, 3.0f);
}

TEST_F(Verbs, PlaceABodyAtRest) {
    GameObject& box = crate("box", {0, 0, 0});
    box.getComponent<Rigidbody>()->setVelocity({5, 5, 5});
    steps(3);
    EXPECT_EQ(placeBody(box, {10, 20, 30}, Vec3{0, 90, 0}), "");
    EXPECT_EQ(box.transform().position(), (Vec3{10, 20, 30}));
    // One step of 0.02 s adds 9.81 * 0.02, about 0.196 m/s downwards. Any of the earlier 5 m/s
    // left over by the placement would show in x as well as in y.
    steps(1);
    // At rest, then gravity for one step.
    EXPECT_NEAR(box.getComponent<Rigidbody>()->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_NEAR(box.getComponent<Rigidbody>()->velocity().x, 0.0f, 1e-6f);
}

// A failed verb names the object and the component it lacks. For the position that is not a number
// only the presence of a message is checked, and that the object stayed where it was.
TEST_F(Verbs, SayWhatIsMissing) {
    GameObject& rock = object("rock", {0, 0, 0});
    EXPECT_EQ(setVehicleInput(rock, 1, 0, 0), "\"rock\" has no VehicleController");
    EXPECT_EQ(setVehicleDriver(rock, nullptr), "\"rock\" has no VehicleController");
    EXPECT_EQ(setCharacterInput(rock, 1, 0, 0, false), "\"rock\" has no CharacterMotor");
    EXPECT_NE(placeBody(rock, {std::nanf(""), 0, 0}), "");
    EXPECT_EQ(rock.transform().position(), Vec3{});
}

}  // namespace
}  // namespace mb::test
