// The playground with real physics (Bullet), no window: the robot walks, gets into the truck,
// drives it and gets out again.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/physics/BulletPhysics.h"
#include "platform/CharacterMotor.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/FollowCamera.h"
#include "play/VehicleUser.h"

namespace mb {
namespace {

class PlaygroundDrive : public ::testing::Test {
protected:
    void SetUp() override {
        GameOptions o;
        o.assetDir = MB_ASSET_DIR;
        o.memoryPrefs = true;
        o.scene = "playground";
        game = std::make_unique<Game>(o, [](Log::Level, const std::string&) {});
        World& w = game->world();
        w.physics().setBackend(makeBulletPhysics(w));
        std::string error;
        ASSERT_TRUE(game->openAssets(error)) << error;
        ASSERT_TRUE(game->loadFirstScene(error)) << error;
        robot = w.find("Robot");
        truck = w.find("Truck");
        ASSERT_TRUE(robot && truck);
        user = w.findFirst<VehicleUser>();
        ASSERT_NE(user, nullptr);
    }
    void run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) game->world().frame(1.0f / 60.0f);
    }
    Input& input() { return game->world().service<Input>(); }

    std::unique_ptr<Game> game;
    GameObject* robot = nullptr;
    GameObject* truck = nullptr;
    VehicleUser* user = nullptr;
};

TEST_F(PlaygroundDrive, WalkInDriveAndGetOut) {
    run(0.5f);  // everything settles on the ground
    Vec3 start = robot->transform().position();
    EXPECT_NEAR(start.y, 0.0f, 0.2f);

    // Walk forward for a second: the robot moves the way the camera looks.
    input().setAxis(Axis::Move, {0, 1});
    run(1.0f);
    input().setAxis(Axis::Move, {0, 0});
    EXPECT_GT(distance(robot->transform().position(), start), 2.0f);

    // Beside the truck's door, the vehicle action gets in.
    robot->transform().setPosition(truck->transform().transformPoint({-2.2f, 0, 2}));
    run(0.1f);
    input().tap(Action::Vehicle);
    run(0.1f);
    ASSERT_TRUE(user->driving());
    EXPECT_FALSE(robot->activeSelf());

    // Full throttle for three seconds: the truck drives off along its forward.
    Vec3 parked = truck->transform().position();
    Vec3 ahead = truck->transform().forward();
    input().setAxis(Axis::Move, {0, 1});
    run(3.0f);
    input().setAxis(Axis::Move, {0, 0});
    EXPECT_GT(dot(truck->transform().position() - parked, ahead), 5.0f);
    // The jump action brakes it to a stop.
    input().press(Action::Jump);
    run(4.0f);
    input().release(Action::Jump);
    EXPECT_LT(truck->getComponent<Rigidbody>()->velocity().length(), 0.5f);

    // Out again: the robot stands beside the truck and can walk.
    input().tap(Action::Vehicle);
    run(0.5f);
    ASSERT_FALSE(user->driving());
    ASSERT_TRUE(robot->activeSelf());
    EXPECT_LT(distance(robot->transform().position(), truck->transform().position()), 5.0f);
    EXPECT_NEAR(robot->transform().position().y, 0.0f, 0.3f);
    EXPECT_EQ(game->world().findFirst<FollowCamera>()->target.get(), robot);
}

}  // namespace
}  // namespace mb
