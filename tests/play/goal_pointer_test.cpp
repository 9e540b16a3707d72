// The beacon over a goal and the HUD's pointer to it, in a small world: a camera at the origin
// looking along +z, a goal placed round it, the pointer on a canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/RegisterTypes.h"
#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/World.h"
#include "play/GoalBeacon.h"
#include "play/GoalPointer.h"

namespace mb {
namespace {

class GoalPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        world.gui().setScreenSize(1280, 720);
        GameObject& cam = world.createObject("Camera");
        camera = &cam.addComponent<Camera>();
        camera->fieldOfView = 60.0f;
        player = &world.createObject("Player");
        goal = &world.createObject("Goal");

        GameObject& b = world.createObject("Beacon");
        beacon = &b.addComponent<GoalBeacon>();
        GameObject& column = world.createObject("Column", &b);
        column.addComponent<MeshRenderer>();
        GameObject& icon = world.createObject("Icon", &b);
        beacon->column = &column;
        beacon->icon = &icon;
        beacon->target = goal;
        beacon->origin = player;
        beacon->kind = GoalKind::Vehicle;
        for (const char* n : {"v", "z", "e"}) {
            beacon->columnMaterials.push_back(std::make_shared<Material>(std::string("column ") + n));
            beacon->iconMaterials.push_back(std::make_shared<Material>(std::string("icon ") + n, Color{0.1f, 0.2f, 0.3f, 1}));
        }

        GameObject& canvas = world.createObject("HUD");
        canvas.addComponent<Canvas>();
        GameObject& p = world.createObject("Pointer", &canvas);
        p.addComponent<UiRect>();
        pointer = &p.addComponent<GoalPointer>();
        GameObject& body = world.createObject("Body", &p);
        body.setActive(false);
        GameObject& label = world.createObject("Text", &body);
        text = &label.addComponent<Text>();
        pointer->beacon = beacon;
        pointer->body = &body;
        pointer->text = text;
    }

    void frame() { world.frame(1.0f / 60.0f); }
    Vec3 anchor() const { return pointer->gameObject().getComponent<UiRect>()->anchorMin; }
    bool bodyShown() const { return pointer->body->activeSelf(); }

    World world;
    Camera* camera = nullptr;
    GameObject* player = nullptr;
    GameObject* goal = nullptr;
    GoalBeacon* beacon = nullptr;
    GoalPointer* pointer = nullptr;
    Text* text = nullptr;
};

TEST_F(GoalPointerTest, TagsAGoalInViewAndPointsFromTheEdgeAtOneOutOfIt) {
    struct Case {
        const char* what;
        Vec3 at;
        bool onEdge;
        const char* arrow;
        int side;    // -1 left of the middle, 1 right, 0 about the middle
        int height;  // -1 below the middle, 1 above, 0 about the middle
    };
    const Case cases[] = {
        {"ahead", {0, 0, 20}, false, "\u25B2", 0, 0},
        {"ahead, a little left", {-4, 0, 20}, false, "\u25B2", -1, 0},
        {"far right, in front", {40, 0, 5}, true, "\u25B6", 1, 0},
        {"far left, in front", {-40, 0, 5}, true, "\u25C0", -1, 0},
        {"high up ahead", {0, 60, 10}, true, "\u25B2", 0, 1},
        {"straight behind", {0, 0, -20}, true, "\u25BC", 0, -1},
        {"behind, on the left", {-15, 0, -20}, true, "\u25E3", -1, -1},
        {"behind, on the right", {15, 0, -20}, true, "\u25E2", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        goal->transform().setPosition(c.at);
        frame();
        EXPECT_TRUE(bodyShown());
        EXPECT_EQ(pointer->onEdge, c.onEdge);
        EXPECT_EQ(text->text().rfind(c.arrow, 0), 0u) << text->text();
        Vec3 a = anchor();
        auto sign = [](float f) { return f < 0.47f ? -1 : f > 0.53f ? 1 : 0; };
        EXPECT_EQ(sign(a.x), c.side) << a.x;
        EXPECT_EQ(sign(a.y), c.height) << a.y;
        // Never beyond the ellipse that keeps the HUD's corners clear.
        float ex = (a.x - 0.5f) / pointer->radiusX, ey = (a.y - 0.5f) / pointer->radiusY;
        EXPECT_LE(ex * ex + ey * ey, 1.0001f);
        if (c.onEdge) {
            EXPECT_NEAR(ex * ex + ey * ey, 1.0f, 1e-3f);
        }
    }
}

TEST_F(GoalPointerTest, SaysWhatToDoAndHowFarFromThePlayer) {
    goal->transform().setPosition({0, 0, 20});
    player->transform().setPosition({0, 0, 5});
    frame();
    EXPECT_EQ(text->text(), "\u25B2 Get in  15 m");
    beacon->kind = GoalKind::Zone;
    frame();
    EXPECT_EQ(text->text(), "\u25B2 Park here  15 m");
    EXPECT_EQ(text->color.b, 0.3f);  // the kind's icon colour
    goal->transform().setPosition({0, 0, -1500});
    frame();
    EXPECT_EQ(text->text(), "\u25BC  1.5 km");
    EXPECT_EQ(GoalPointer::distanceText(0.4f), "0 m");
    EXPECT_EQ(GoalPointer::distanceText(999.0f), "999 m");
    EXPECT_EQ(GoalPointer::distanceText(1249.0f), "1.2 km");
}

TEST_F(GoalPointerTest, FollowsTheCameraThePlayerSees) {
    goal->transform().setPosition({0, 0, 20});
    // A second full-screen camera drawn later (a cut-away) looking the other way: its view counts
    // while it is shown.
    GameObject& cut = world.createObject("Cutaway");
    Camera& cutaway = cut.addComponent<Camera>();
    cutaway.depth = 1.0f;
    cut.transform().setEulerAngles({0, 180, 0});
    frame();
    EXPECT_TRUE(pointer->onEdge);
    cut.setActive(false);
    frame();
    EXPECT_FALSE(pointer->onEdge);
    // An orthographic camera (an overhead view) never counts.
    camera->gameObject().setActive(false);
    cut.setActive(true);
    cutaway.orthographic = true;
    frame();
    EXPECT_FALSE(bodyShown());
}

TEST_F(GoalPointerTest, BeaconStandsOnItsTargetInTheKindsMaterials) {
    goal->transform().setPosition({12, 0.5f, -7});
    goal->transform().setEulerAngles({0, 70, 0});
    beacon->kind = GoalKind::Enemy;
    frame();
    EXPECT_EQ(beacon->transform().position(), (Vec3{12, 0.5f, -7}));
    EXPECT_LT(angleBetween(beacon->transform().rotation(), Quat::identity()), 1e-3f);  // stands upright
    EXPECT_EQ(beacon->icon->transform().localPosition(), (Vec3{0, beacon->iconHeight, 0}));
    EXPECT_EQ(beacon->column->getComponent<MeshRenderer>()->material->name(), "column e");
    EXPECT_TRUE(beacon->column->activeSelf());
    player->transform().setPosition({12, 30, -3});
    EXPECT_FLOAT_EQ(beacon->distance(), 4.0f);  // along the ground

    // Far from the camera: drawn nearer on the line to the goal, as much lower, less thin.
    camera->transform().setPosition({0, 10, 0});
    goal->transform().setPosition({0, 0, 450});
    frame();
    const float k = beacon->nearDistance / std::sqrt(450.0f * 450.0f + 100.0f);
    EXPECT_NEAR(beacon->transform().position().z, 450.0f * k, 1e-3f);
    EXPECT_NEAR(beacon->transform().position().y, 10.0f - 10.0f * k, 1e-3f);
    EXPECT_NEAR(beacon->transform().localScale().y, k, 1e-5f);
    EXPECT_NEAR(beacon->column->transform().lossyScale().x, std::sqrt(k), 1e-4f);  // thinned less
    EXPECT_NEAR(beacon->column->transform().lossyScale().y, k, 1e-5f);
    EXPECT_NEAR(beacon->distance(), std::sqrt(12.0f * 12.0f + 453.0f * 453.0f), 1e-2f);  // the real one, from the player

    goal->setActive(false);
    frame();
    EXPECT_FALSE(beacon->column->activeSelf());
    EXPECT_FALSE(beacon->icon->activeSelf());
    EXPECT_FALSE(bodyShown());
}

// A beacon or pointer with nothing to point at, or linked to nothing, hides and goes on.
TEST_F(GoalPointerTest, WithNothingToPointAtEverythingHides) {
    goal->transform().setPosition({0, 0, 20});
    frame();
    ASSERT_TRUE(bodyShown());
    world.destroy(*goal);
    frame();
    frame();
    EXPECT_FALSE(bodyShown());
    EXPECT_FALSE(beacon->column->activeSelf());
    EXPECT_LT(beacon->distance(), 0.0f);

    // No camera at all, no beacon, a beacon without its parts or materials.
    beacon->target = player;
    camera->gameObject().setActive(false);
    frame();
    EXPECT_FALSE(bodyShown());
    camera->gameObject().setActive(true);
    pointer->beacon.reset();
    frame();
    EXPECT_FALSE(bodyShown());
    beacon->column.reset();
    beacon->icon.reset();
    beacon->columnMaterials.clear();
    beacon->iconMaterials.clear();
    beacon->origin.reset();
    pointer->beacon = beacon;
    pointer->text.reset();
    player->transform().setPosition({0, 0, 10});
    frame();
    EXPECT_TRUE(bodyShown());
    EXPECT_EQ(beacon->colorOf(GoalKind::Zone).r, 1.0f);
}

}  // namespace
}  // namespace mb
