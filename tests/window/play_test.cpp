// Free play around the missions, headless: the follow camera, walking relative to the view, and
// getting into a truck, driving it and getting out again. Without a physics backend nothing moves
// by itself, so the tests look at what the components ask of the motor and the vehicle.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/CharacterMotor.h"
#include "platform/Input.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "play/FollowCamera.h"
#include "play/MoveAnimation.h"
#include "play/Placement.h"
#include "play/PlayTypes.h"
#include "play/PlayerWalker.h"
#include "play/VehicleUser.h"

namespace mb {
namespace {

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry& r = TypeRegistry::global();
        registerPlatformTypes(r);
        registerPhysicsTypes(r);
        registerPlayTypes(r);
        World::BuildScope scope(world);

        robot = &world.createObject("Robot");
        robot->transform().setPosition({0, 0, 0});
        motor = &robot->addComponent<CharacterMotor>();
        walker = &robot->addComponent<PlayerWalker>();

        truck = &world.createObject("Truck");
        truck->transform().setPosition({4, 0, 0});  // its body (2.4 wide) ends 2.8 m from the robot
        truck->transform().setEulerAngles({0, 90, 0});  // facing +x
        BoxCollider& box = truck->addComponent<BoxCollider>();
        box.size = {2.4f, 2.0f, 6.4f};
        box.center = {0, 1.4f, 0};
        vehicle = &truck->addComponent<VehicleController>();

        GameObject& cam = world.createObject("Camera");
        cam.addComponent<Camera>();
        follow = &cam.addComponent<FollowCamera>();
        follow->target = robot;
        walker->camera = follow;

        GameObject& map = world.createObject("Minimap");
        minimap = &map.addComponent<Minimap>();
        minimap->setTarget(&robot->transform());

        GameObject& play = world.createObject("Play");
        user = &play.addComponent<VehicleUser>();
        user->player = robot;
        user->camera = follow;
        user->minimap = minimap;
    }

    void frame() { world.frame(1.0f / 60.0f); }
    Input& input() { return world.service<Input>(); }

    World world;
    GameObject* robot = nullptr;
    GameObject* truck = nullptr;
    CharacterMotor* motor = nullptr;
    PlayerWalker* walker = nullptr;
    VehicleController* vehicle = nullptr;
    FollowCamera* follow = nullptr;
    Minimap* minimap = nullptr;
    VehicleUser* user = nullptr;
};

TEST_F(PlayFixture, GettingInHandsTheTruckToThePlayer) {
    input().tap(Action::Vehicle);
    frame();
    ASSERT_TRUE(user->driving());
    EXPECT_FALSE(robot->activeSelf());
    EXPECT_EQ(vehicle->driver.get(), robot);
    EXPECT_EQ(follow->target.get(), truck);
    EXPECT_EQ(minimap->target(), &truck->transform());
}

TEST_F(PlayFixture, TooFarFromAnyVehicleNothingHappens) {
    robot->transform().setPosition({-5, 0, 0});
    input().tap(Action::Vehicle);
    frame();
    EXPECT_FALSE(user->driving());
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_FALSE(vehicle->driver.present());
}

TEST_F(PlayFixture, TheMoveAxisDrivesTheTruck) {
    input().tap(Action::Vehicle);
    frame();
    struct Case {
        Axis2 move;
        float speed;  // what the wheels measured
        float throttle, brake, steer;
    } cases[] = {
        {{0.5f, 1.0f}, 0.0f, 1.0f, 0.0f, 0.5f},    // forward, steering right
        {{0.0f, -1.0f}, 6.0f, 0.0f, 1.0f, 0.0f},   // pulling back while rolling: brakes
        {{0.0f, -1.0f}, 0.2f, 0.0f, 1.0f, 0.0f},   // stopped: holds on the brake a moment
        {{0.0f, 1.0f}, -2.0f, 0.0f, 1.0f, 0.0f},   // pushing on while rolling backwards: brakes
        {{-1.0f, 0.0f}, 3.0f, 0.0f, 0.0f, -1.0f},  // coasting, steering left
    };
    for (const Case& c : cases) {
        vehicle->setMeasured(c.speed, 4);
        input().setAxis(Axis::Move, c.move);
        frame();
        EXPECT_FLOAT_EQ(vehicle->throttle(), c.throttle) << c.move.x << "," << c.move.y;
        EXPECT_FLOAT_EQ(vehicle->brake(), c.brake) << c.move.x << "," << c.move.y;
        EXPECT_FLOAT_EQ(vehicle->steer(), c.steer) << c.move.x << "," << c.move.y;
    }
    // Held down at a standstill for 0.4 s, it reverses.
    vehicle->setMeasured(0.1f, 4);
    input().setAxis(Axis::Move, {0.0f, -1.0f});
    for (int i = 0; i < 22; ++i) frame();
    EXPECT_FLOAT_EQ(vehicle->brake(), 1.0f) << "still holding";
    for (int i = 0; i < 2; ++i) frame();
    EXPECT_FLOAT_EQ(vehicle->throttle(), -1.0f) << "reversing";
    EXPECT_FLOAT_EQ(vehicle->brake(), 0.0f);
}

TEST_F(PlayFixture, GettingOutPutsTheRobotBesideTheTruck) {
    input().tap(Action::Vehicle);
    frame();
    truck->transform().setPosition({20, 0, 10});  // it was driven away
    input().tap(Action::Vehicle);
    frame();
    ASSERT_FALSE(user->driving());
    EXPECT_TRUE(robot->activeSelf());
    EXPECT_FALSE(vehicle->driver.present());
    EXPECT_EQ(follow->target.get(), robot);
    EXPECT_EQ(minimap->target(), &robot->transform());
    // Beside the driver's door: on the truck's left, which faces +x, is +z.
    Vec3 local = truck->transform().inverseTransformPoint(robot->transform().position());
    EXPECT_LT(local.x, -1.2f);
    EXPECT_GT(local.x, -3.5f);
    EXPECT_NEAR(robot->transform().eulerAngles().y, 90.0f, 0.1f);  // facing the truck's way
    EXPECT_EQ(vehicle->brake(), 1.0f);  // left standing, braked
}

TEST_F(PlayFixture, WalkingFollowsTheView) {
    follow->pitch = 20;
    frame();
    // The camera looks the robot's way: pushing forward walks straight on.
    input().setAxis(Axis::Move, {0, 1});
    frame();
    EXPECT_NEAR(motor->forwardInput(), 1.0f, 1e-4f);
    EXPECT_NEAR(motor->turnInput(), 0.0f, 1e-4f);
    // Pushing right: the robot turns right before it walks.
    input().setAxis(Axis::Move, {1, 0});
    frame();
    EXPECT_NEAR(motor->turnInput(), 1.0f, 1e-4f);
    EXPECT_NEAR(motor->forwardInput(), 0.0f, 1e-4f);
    // Letting go stops it.
    input().setAxis(Axis::Move, {0, 0});
    frame();
    EXPECT_EQ(motor->forwardInput(), 0.0f);
    EXPECT_EQ(motor->turnInput(), 0.0f);
}

TEST_F(PlayFixture, TheCameraOrbitsWithTheLookAxisAndKeepsItsDistance) {
    frame();
    Vec3 focus = robot->transform().position() + Vec3{0, follow->height, 0};
    Transform& cam = follow->transform();
    EXPECT_NEAR(distance(cam.position(), focus), follow->distance, 1e-3f);
    EXPECT_LT(cam.position().z, 0.0f);  // behind the robot, which faces +z

    input().setAxis(Axis::Look, {90, 0});  // degrees this frame
    frame();
    input().setAxis(Axis::Look, {0, 0});
    EXPECT_NEAR(follow->yaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(distance(cam.position(), focus), follow->distance, 1e-3f);
    EXPECT_LT(cam.position().x, -1.0f);  // now looking along +x, from the -x side
    Vec3 f = cam.forward();
    EXPECT_GT(f.x, 0.8f);

    // Left alone, on foot, it stays where the player put it, standing or walking: the walker goes
    // where the view points, so a view that chased the walker would walk it in a circle.
    for (int i = 0; i < 60 * 5; ++i) frame();
    EXPECT_NEAR(follow->yaw(), 90.0f, 1e-3f);
    for (int i = 0; i < 60 * 5; ++i) {
        robot->transform().setPosition(robot->transform().position() + Vec3{0, 0, 0.05f});
        frame();
    }
    EXPECT_NEAR(follow->yaw(), 90.0f, 1e-3f);
}

TEST_F(PlayFixture, BehindAVehicleTheCameraSwingsRoundOnceItMoves) {
    input().tap(Action::Vehicle);
    frame();
    ASSERT_EQ(follow->target.get(), truck);
    input().setAxis(Axis::Look, {-90, 0});  // the player looks along -x; the truck faces +x
    frame();
    input().setAxis(Axis::Look, {0, 0});
    float looked = follow->yaw();
    for (int i = 0; i < 60 * 2; ++i) frame();
    EXPECT_NEAR(follow->yaw(), looked, 1e-3f) << "standing, the view stays";
    for (int i = 0; i < 60 * 3; ++i) {
        truck->transform().setPosition(truck->transform().position() + Vec3{0.1f, 0, 0});
        frame();
    }
    EXPECT_NEAR(std::remainder(follow->yaw() - 90.0f, 360.0f), 0.0f, 0.5f) << "driving, it swings round behind";
}

TEST_F(PlayFixture, ALampPostBetweenTheCameraAndTheRobotIsFadedUntilItIsOutOfTheWay) {
    auto metal = std::make_shared<Material>("metal", Color{0.5f, 0.5f, 0.5f, 1.0f});
    MeshRenderer *pole = nullptr, *head = nullptr, *wall = nullptr;
    GameObject* lamp = nullptr;
    {
        World::BuildScope scope(world);
        lamp = &world.createObject("Lamp");
        lamp->transform().setPosition({0, 0, -3});  // behind the robot, which the camera looks at from -z
        GameObject& p = world.createObject("Pole", lamp);
        p.transform().setLocalPosition({0, 2.5f, 0});
        pole = &p.addComponent<MeshRenderer>();
        pole->mesh = Primitive::Cylinder;
        pole->size = {0.2f, 5, 0.2f};
        pole->material = metal;
        GameObject& h = world.createObject("Light", lamp);
        h.transform().setLocalPosition({0, 5.1f, 0});
        head = &h.addComponent<MeshRenderer>();
        head->size = {0.6f, 0.25f, 0.6f};
        head->material = metal;
        GameObject& w = world.createObject("Wall");  // wide: not a thin thing
        w.transform().setPosition({0, 2, -4});
        wall = &w.addComponent<MeshRenderer>();
        wall->size = {6, 4, 0.3f};
        wall->material = metal;
    }
    frame();
    EXPECT_TRUE(follow->fade().faded(*pole));
    EXPECT_TRUE(follow->fade().faded(*head)) << "the lamp's head goes with its post";
    EXPECT_FALSE(follow->fade().faded(*wall));
    ASSERT_TRUE(pole->material);
    EXPECT_LE(pole->material->color.a, 0.3f);
    EXPECT_EQ(metal->color.a, 1.0f) << "the shared material itself is untouched";
    lamp->transform().setPosition({6, 0, -3});
    frame();
    EXPECT_FALSE(follow->fade().faded(*pole));
    EXPECT_EQ(pole->material, metal);
    EXPECT_EQ(head->material, metal);
}

TEST_F(PlayFixture, LookingUpAndDownStopsAtTheLimitsAndNeverBelowTheShoulders) {
    input().setAxis(Axis::Look, {0, -500});
    frame();
    EXPECT_FLOAT_EQ(follow->pitch, follow->maxPitch);
    input().setAxis(Axis::Look, {0, 500});
    frame();
    EXPECT_FLOAT_EQ(follow->pitch, follow->lowestPitch());
    EXPECT_GE(follow->lowestPitch(), follow->minPitch);
    EXPECT_GE(follow->transform().position().y, robot->transform().position().y + follow->shoulder - 1e-3f);
}

TEST_F(PlayFixture, PullingBackWalksBackwardsWithoutTurningAndShiftRuns) {
    const struct {
        const char* name;
        Axis2 move;
        bool run;
        float forward, right, turn, speed;
    } cases[] = {
        {"back", {0, -1}, false, -0.6f, 0.0f, 0.0f, 1.0f},
        {"back and to the side", {-0.5f, -0.8f}, false, -0.48f, -0.3f, 0.0f, 1.0f},
        {"back while running: no run", {0, -1}, true, -0.6f, 0.0f, 0.0f, 1.0f},
        {"ahead, running", {0, 1}, true, 1.0f, 0.0f, 0.0f, 1.8f},
    };
    float walk = motor->speed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input().setAxis(Axis::Move, c.move);
        c.run ? input().press(Action::Run) : input().release(Action::Run);
        frame();
        EXPECT_NEAR(motor->forwardInput(), c.forward, 1e-3f);
        EXPECT_NEAR(motor->rightInput(), c.right, 1e-3f);
        EXPECT_NEAR(motor->turnInput(), c.turn, 1e-3f);
        EXPECT_NEAR(motor->speed, walk * c.speed, 1e-3f);
    }
    input().setAxis(Axis::Move, {0, 0});
    input().release(Action::Run);
    frame();
    EXPECT_FLOAT_EQ(motor->speed, walk);  // standing, the walking speed again
}

TEST_F(PlayFixture, TheModelRunsWhileTheCharacterMovesAndIdlesWhenItStands) {
    Animator* legs = nullptr;
    MoveAnimation* anim = nullptr;
    {
        World::BuildScope scope(world);
        GameObject& leg = world.createObject("Leg", robot);
        legs = &leg.addComponent<Animator>();
        anim = &robot->addComponent<MoveAnimation>();
        anim->animators = {legs};
    }
    frame();
    EXPECT_EQ(legs->currentState(), "idle");
    motor->setMeasured(true, {0, -3, 0.3f});  // falling straight down is not moving
    frame();
    EXPECT_EQ(legs->currentState(), "idle");
    motor->setMeasured(true, {2, 0, 1});
    frame();
    EXPECT_EQ(legs->currentState(), "run");
    EXPECT_TRUE(anim->moving());
    motor->setMeasured(true, {0, 0, 0});
    frame();
    EXPECT_EQ(legs->currentState(), "idle");
}

TEST_F(PlayFixture, SettingUprightKeepsTheHeadingAndLiftsTheVehicle) {
    truck->transform().setPositionAndRotation({4, 0.5f, 2}, Quat::euler(0, 90, 180));  // on its roof
    EXPECT_FALSE(isUpright(*truck));
    setUpright(*truck);
    EXPECT_TRUE(isUpright(*truck));
    EXPECT_NEAR(distance(truck->transform().position(), Vec3{4, 1.5f, 2}), 0.0f, 1e-4f);
    Vec3 f = truck->transform().forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-3f);  // still facing +x
    EXPECT_NEAR(f.y, 0.0f, 1e-3f);
}

TEST_F(PlayFixture, NoVehicleInReachWhileSomeoneElseDrivesIt) {
    EXPECT_EQ(user->vehicleInReach(), vehicle);
    GameObject& other = world.createObject("Someone");
    vehicle->driver = &other;
    EXPECT_EQ(user->vehicleInReach(), nullptr);
    vehicle->driver = robot;  // the player's own
    EXPECT_EQ(user->vehicleInReach(), vehicle);
}

}  // namespace
}  // namespace mb
