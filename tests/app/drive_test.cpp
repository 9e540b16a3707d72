// Driving a vehicle and walking a character from a scenario, on the game's Bullet physics.
#include <gtest/gtest.h>

#include <sstream>

#include "scenario/Scenario.h"
#include "scenario/ScenarioRun.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/CharacterMotor.h"
#include "platform/Physics.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb {
namespace {

// Builds a small physics world with a ground slab, a truck, a driverless vehicle and a walking
// robot, then drives it with lines of scenario text. A test hands its text to run(), which parses
// it, plays it on the fixture's world and collects the messages in `out`. The test then checks the
// report, the objects and that text. World and `out` both carry over from one run() to the next
// within a test, so a test that looks for several messages empties `out` in between.
class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        registerPhysicsTypes(TypeRegistry::global());
        world.physics().setBackend(makeBulletPhysics(world));
        World::BuildScope scope(world);
        GameObject& ground = world.createObject("Ground");
        // A slab 1 high centred at y = -0.5 has its top at y = 0, the level the heights below are
        // measured from.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {400, 1, 400};

        // A bare object to put at the wheel. Nothing seats it here, so a test must run `driver
        // Truck Driver` before it drives.
        world.createObject("Driver");
        truck = &world.createObject("Truck");
        truck->transform().setPosition({0, 1.0f, 0});
        truck->addComponent<Rigidbody>().mass = 1200.0f;
        truck->addComponent<BoxCollider>().size = {2, 1, 4};
        truck->addComponent<VehicleController>();
        GameObject& wheels = world.createObject("Wheel Colliders", truck);
        // Offsets from the truck's centre, inside its 2 by 4 body. The pair at z = 1.4 is the
        // front: driving forward raises z.
        const Vec3 at[] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
        for (Vec3 p : at) world.createObject("wheel", &wheels).transform().setLocalPosition(p);

        // Has a controller but no driver, for the refusal test, and stands 20 to the side of the
        // truck's path along z.
        GameObject& parked = world.createObject("Parked");
        parked.transform().setPosition({20, 1.0f, 0});
        parked.addComponent<Rigidbody>();
        parked.addComponent<BoxCollider>();
        parked.addComponent<VehicleController>();

        robot = &world.createObject("Robot");
        robot->transform().setPosition({-20, 1.1f, 0});
        robot->addComponent<Rigidbody>();
        robot->addComponent<CapsuleCollider>();
        robot->addComponent<CharacterMotor>();
    }

    ScenarioReport run(const std::string& text) {
        Scenario s = parseScenario(text, "d.txt");
        // A parse problem fails the test but doesn't end it: the scenario still runs, and its
        // messages begin with "d.txt".
        for (const ScenarioProblem& p : s.problems) ADD_FAILURE() << "line " << p.line << ": " << p.message;
        return runScenario(s, world, {}, out);
    }

    World world;
    GameObject* truck = nullptr;
    GameObject* robot = nullptr;
    std::ostringstream out;
};

TEST_F(DriveTest, DriveHoldsTheInputForTheSecondsThenLetsGo) {
    ScenarioReport r = run("seconds 1\ndriver Truck Driver\ndrive Truck 1 0 0 3\n");
    ASSERT_TRUE(r.passed()) << out.str();
    EXPECT_GT(truck->transform().position().z, 3.0f) << "the truck drove forward";
    auto* v = truck->getComponent<VehicleController>();
    EXPECT_EQ(v->throttle(), 0.0f);
    // One second is 60 frames and three are 180, so the `driver` line itself takes no frame.
    EXPECT_EQ(world.time().frameCount(), 60u + 180u);
}

TEST_F(DriveTest, MovePlacesABodyAtRest) {
    ScenarioReport r = run("seconds 0.5\nmove Robot 5 3 5 0 90 0\nexpect position Robot == 5 3 5\n");
    ASSERT_TRUE(r.passed()) << out.str();
    EXPECT_NEAR(robot->transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(DriveTest, WalkMovesTheCharacterAndJumpAsksForAJump) {
    ScenarioReport r = run("seconds 0.5\nwalk Robot 1 0 0 1\n");
    ASSERT_TRUE(r.passed()) << out.str();
    EXPECT_GT(robot->transform().position().z, 2.0f) << "the robot walked forward";
    EXPECT_EQ(robot->getComponent<CharacterMotor>()->forwardInput(), 0.0f);
    // A second run on the same world; the request is read as soon as that run ends.
    run("jump Robot\n");
    EXPECT_TRUE(robot->getComponent<CharacterMotor>()->jumpRequested());
}

TEST_F(DriveTest, DrivingNeedsAVehicleWithADriver) {
    // Each run breaks one requirement: no vehicle, no driver, no such object, no character.
    ScenarioReport r = run("drive Robot 1 0 0 1\n");
    EXPECT_NE(out.str().find("d.txt:1: error: \"Robot\" has no VehicleController"), std::string::npos) << out.str();
    out.str("");
    r = run("drive Parked 1 0 0 1\n");
    EXPECT_EQ(r.stoppedAtLine, 1);
    EXPECT_NE(out.str().find("d.txt:1: error: nobody drives Parked: give it a driver first (driver Parked OBJECT)"),
              std::string::npos)
        << out.str();
    out.str("");
    r = run("driver Truck Nobody\n");
    EXPECT_NE(out.str().find("d.txt:1: error: no object named \"Nobody\""), std::string::npos) << out.str();
    out.str("");
    r = run("walk Truck 1 0 0 1\n");
    EXPECT_NE(out.str().find("d.txt:1: error: \"Truck\" has no CharacterMotor"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace mb
