// Playthrough of the playground's streets: the player walks the robot with the move axis only (as
// a stick or WASD would), steps in front of a traffic car on the cross road, and walks away again.
// The car honks once and stops short of the robot, and drives on one second after the robot left.
// The test watches the scene as a player sees it; it moves nothing and calls no game operation.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/Game.h"
#include "kit/WaypointMover.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "props/avoidtrafic.h"

namespace mb {
namespace {

class StreetPlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        GameOptions o;
        o.assetDir = MB_ASSET_DIR;
        o.memoryPrefs = true;
        o.scene = "playground";
        game = std::make_unique<Game>(o, [](Log::Level, const std::string&) {});
        std::string error;
        ASSERT_TRUE(game->openAssets(error)) << error;
        w().service<Input>();
        ASSERT_TRUE(game->loadFirstScene(error)) << error;
        robot = w().find("Robot");
        camera = w().find("Main Camera");
        ASSERT_TRUE(robot && camera);
    }

    World& w() { return game->world(); }
    void frame() { w().frame(1.0f / 60.0f); }
    Vec3 robotAt() const { return robot->transform().position(); }

    // Pushes the stick towards a world direction, relative to where the camera looks.
    void push(Vec3 way) {
        Vec3 f = camera->transform().forward();
        Vec3 forward = Vec3{f.x, 0, f.z}.normalized();
        Vec3 right{forward.z, 0, -forward.x};
        w().service<Input>().setAxis(Axis::Move, {dot(way, right), dot(way, forward)});
    }
    void letGo() { w().service<Input>().setAxis(Axis::Move, {0, 0}); }

    // Walks towards a point; false when it takes longer than `seconds`.
    bool walkTo(Vec3 goal, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Vec3 d = goal - robotAt();
            d.y = 0;
            if (d.length() < 0.5f) {
                letGo();
                return true;
            }
            push(d.normalized());
            frame();
        }
        letGo();
        return false;
    }
    // Runs frames until `done` or `seconds` pass.
    bool waitFor(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    std::unique_ptr<Game> game;
    GameObject* robot = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(StreetPlaythrough, ACarHonksStopsShortOfTheRobotAndDrivesOnASecondAfterItWalkedAway) {
    // To the verge of the cross road, beside the eastbound lane.
    ASSERT_TRUE(walkTo({-1.5f, 0, 24}, 6)) << "robot at " << robotAt().x << " " << robotAt().z;
    ASSERT_TRUE(walkTo({12, 0, 36.5f}, 8)) << "robot at " << robotAt().x << " " << robotAt().z;

    // Wait for an eastbound car coming out of the corner.
    WaypointMover* car = nullptr;
    ASSERT_TRUE(waitFor(
        [&] {
            for (GameObject* o : w().findAllWithTag("traffic")) {
                Vec3 p = o->transform().position();
                if (std::abs(p.z - 41.8f) < 0.3f && o->transform().forward().x > 0.95f && p.x > -1.0f && p.x < 1.0f)
                    car = o->getComponent<WaypointMover>();
            }
            return car != nullptr;
        },
        40));
    avoidtrafic* zone = car->gameObject().getComponentInChildren<avoidtrafic>();
    ASSERT_NE(zone, nullptr);
    const int hornsBefore = w().audio().countPlayed("horn");

    // Step out in front of it, and stand.
    ASSERT_TRUE(waitFor(
        [&] {
            push({0, 0, 1});
            return car->isPaused() || robotAt().z > 41.0f;
        },
        2));
    letGo();
    ASSERT_TRUE(car->isPaused()) << "the car stops when the robot steps into its zone";
    EXPECT_EQ(w().audio().countPlayed("horn"), hornsBefore + 1);
    // The robot's footsteps play too: look at the horn's own entry.
    const auto& played = w().audio().played();
    auto horn = std::find_if(played.rbegin(), played.rend(), [](const auto& p) { return p.clip == "horn"; });
    ASSERT_NE(horn, played.rend());
    EXPECT_FLOAT_EQ(horn->volume, 0.7f);
    for (int i = 0; i < 120; ++i) frame();
    float front = car->transform().position().x + 2.2f;
    EXPECT_LT(front, robotAt().x - 1.0f) << "stopped short of the robot";
    EXPECT_EQ(w().audio().countPlayed("horn"), hornsBefore + 1) << "one honk";
    EXPECT_FALSE(zone->walk);

    // Walk away; the tyres turn at once, the car waits a second.
    ASSERT_TRUE(waitFor(
        [&] {
            push({0, 0, -1});
            return zone->walk;
        },
        2));
    const float stoppedAt = car->distance();
    for (int i = 0; i < 30; ++i) {
        push({0, 0, -1});
        frame();
    }
    letGo();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(car->distance(), stoppedAt) << "still standing 0.8 s after the robot left";
    EXPECT_TRUE(waitFor([&] { return car->distance() > stoppedAt + 0.5f; }, 1.5f)) << "and driving on after that";
    EXPECT_EQ(w().audio().countPlayed("horn"), hornsBefore + 1);
}

}  // namespace
}  // namespace mb
