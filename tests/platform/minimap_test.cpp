// The minimap follows the transform it is given; the world lists the minimaps that can be drawn.
#include <gtest/gtest.h>

#include "platform/Minimap.h"
#include "platform/World.h"

namespace mb {
namespace {

// The map takes its position during the frame, from the target's place at that time plus height on
// the y axis: 1 + 40 = 41, then 0 + 40 = 40. The robot stays put after the switch, so a map still
// following it would remain at (3, 41, -2).
TEST(Minimap, StaysAboveTheFollowedTransformAfterItMoves) {
    World w;
    GameObject& robot = w.createObject("robot");
    GameObject& car = w.createObject("car");
    Minimap& map = w.createObject("minimap").addComponent<Minimap>();
    map.height = 40.0f;

    map.setTarget(&robot.transform());
    robot.transform().setPosition({3, 1, -2});
    w.frame(1.0f / 60);
    EXPECT_EQ(map.transform().position(), (Vec3{3, 41, -2}));

    map.setTarget(&car.transform());
    car.transform().setPosition({-8, 0, 5});
    w.frame(1.0f / 60);
    EXPECT_EQ(map.target(), &car.transform());
    EXPECT_EQ(map.transform().position(), (Vec3{-8, 40, 5}));
}

TEST(Minimap, TurnsWithTheTargetOnlyWhenAskedTo) {
    World w;
    GameObject& robot = w.createObject("robot");
    Minimap& map = w.createObject("minimap").addComponent<Minimap>();
    map.setTarget(&robot.transform());
    robot.transform().setEulerAngles({0, 90, 0});
    w.frame(1.0f / 60);
    EXPECT_LT(angleBetween(map.transform().rotation(), Quat::identity()), 1e-3f);
    map.rotateWithTarget = true;
    w.frame(1.0f / 60);
    // The target's yaw of 90 is combined with a pitch of 90, so the map looks straight down while
    // turning with the robot.
    EXPECT_LT(angleBetween(map.transform().rotation(), Quat::euler(90, 90, 0)), 0.1f);
}

TEST(Minimap, StopsWhereItIsWhenTheTargetGoes) {
    World w;
    GameObject& robot = w.createObject("robot");
    Minimap& map = w.createObject("minimap").addComponent<Minimap>();
    map.setTarget(&robot.transform());
    robot.transform().setPosition({1, 0, 1});
    w.frame(1.0f / 60);
    w.destroy(robot);
    // The destruction is carried out in this frame, after which target() reads null instead of a
    // stale pointer.
    w.frame(1.0f / 60);
    EXPECT_EQ(map.target(), nullptr);
    w.frame(1.0f / 60);
    // The y of 60 is the default height over a target at y 0. The extra frame without a target
    // shows that the last position is kept, not reset.
    EXPECT_EQ(map.transform().position(), (Vec3{1, 60, 1}));
    map.setTarget(nullptr);
    EXPECT_EQ(map.target(), nullptr);
}

TEST(Minimap, TheWorldShowsTheFirstEnabledMinimapWithAFrame) {
    World w;
    UiRect& frame = w.createObject("frame").addComponent<UiRect>();
    // This one is enabled first but has no frame, so it is passed over throughout, including at
    // the end when it is the only minimap left.
    w.createObject("a").addComponent<Minimap>();  // never framed
    Minimap& first = w.createObject("b").addComponent<Minimap>();
    Minimap& second = w.createObject("c").addComponent<Minimap>();
    Minimaps& maps = w.service<Minimaps>();
    EXPECT_EQ(maps.shown(), nullptr);  // none has a frame
    first.frame = &frame;
    second.frame = &frame;
    EXPECT_EQ(maps.shown(), &first);
    first.gameObject().setActive(false);
    EXPECT_EQ(maps.shown(), &second);
    // The order is that of enabling, not of creation, so switching an object off and on costs it
    // its place.
    first.gameObject().setActive(true);  // enabled again: last in line
    EXPECT_EQ(maps.shown(), &second);
    second.setEnabled(false);
    EXPECT_EQ(maps.shown(), &first);
    w.destroyImmediate(first.gameObject());
    EXPECT_EQ(maps.shown(), nullptr);
}

}  // namespace
}  // namespace mb
