// What a frame draws, gathered from the world: visibility by active and enabled flags, material
// swaps, camera order and viewports, the environment, the quality levels.
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderScene.h"
#include "platform/Camera.h"
#include "platform/Environment.h"
#include "platform/Material.h"
#include "platform/Renderer.h"
#include "platform/World.h"

namespace mb {
namespace {

// Checks what `gatherScene` collects from a world for one frame, with no window or GL involved.
// Tests build objects in the fixture's world, set flags, transforms or components directly, then
// gather and inspect the items, cameras and sun. Gathering reads the world as it is at that
// moment, so changes show without running a frame. The viewport and quality tests need no world
// and call their functions alone.
class RenderSceneFixture : public ::testing::Test {
protected:
    void SetUp() override { registerPlatformTypes(TypeRegistry::global()); }

    // Every box starts with the same shared red material, so a different colour in the gathered
    // item can only come from a swap.
    MeshRenderer& addBox(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = world.createObject(name, parent);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.material = red;
        return r;
    }

    World world;
    std::shared_ptr<Material> red = std::make_shared<Material>("red", Color{1, 0, 0, 1});
    // Blue differs from red in emission as well as colour, so the swap test can tell that both are
    // taken from the new material.
    std::shared_ptr<Material> blue = std::make_shared<Material>("blue", Color{0, 0, 1, 1}, Color{0, 0, 0.5f, 1});
};

TEST_F(RenderSceneFixture, OnlyActiveEnabledRenderersDraw) {
    MeshRenderer& shown = addBox("shown");
    MeshRenderer& disabled = addBox("disabled");
    disabled.setEnabled(false);
    GameObject& parent = world.createObject("parent");
    addBox("child", &parent);
    // Only the parent is switched off; the child's own flags stay on, so it is hidden through its
    // parent alone. Of three boxes, one is left.
    parent.setActive(false);
    (void)shown;
    RenderScene s = gatherScene(world);
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].color, red->color);

    parent.setActive(true);
    disabled.setEnabled(true);
    // The child comes back without being touched itself.
    EXPECT_EQ(gatherScene(world).items.size(), 3u);
}

TEST_F(RenderSceneFixture, AMaterialSwapShowsAtOnce) {
    MeshRenderer& r = addBox("beast");
    r.setMaterial(blue);
    RenderScene s = gatherScene(world);
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].color, blue->color);
    EXPECT_EQ(s.items[0].emission, blue->emission);
}

TEST_F(RenderSceneFixture, WorldMatricesIncludeParentsOffsetAndSize) {
    GameObject& truck = world.createObject("truck");
    truck.transform().setPosition({10, 0, 0});
    // A quarter turn about y takes local +z to world +x, so the cab's 2 m ahead become x = 10 + 2
    // = 12.
    truck.transform().setEulerAngles({0, 90, 0});
    MeshRenderer& cab = addBox("cab", &truck);
    cab.transform().setLocalPosition({0, 0, 2});  // 2 m ahead of the truck: +x in the world
    cab.size = {2, 1, 1};
    cab.offset = {0, 1, 0};
    RenderScene s = gatherScene(world);
    ASSERT_EQ(s.items.size(), 1u);
    // The model matrix places a unit box centred on the origin, so the origin maps to the drawn
    // centre: the cab's (12, 0, 0) raised by the offset to (12, 1, 0).
    Vec3 centre = s.items[0].model.transformPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 12.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-4f);
    // The unit box's +x face lies 1 m out (size 2), turned to -z by the truck.
    Vec3 side = s.items[0].model.transformPoint({0.5f, 0, 0});
    EXPECT_NEAR(side.z, -1.0f, 1e-4f);
    EXPECT_NEAR(s.items[0].centre.x, 12.0f, 1e-4f);
    // The sphere has to enclose the box, or the box could be left out while partly in view. Half
    // the diagonal of 2 by 1 by 1 is sqrt(1 + 0.25 + 0.25), about 1.22.
    EXPECT_GE(s.items[0].radius, 1.2f);
}

TEST_F(RenderSceneFixture, CamerasRenderInDepthOrder) {
    GameObject& a = world.createObject("minimap");
    Camera& minimap = a.addComponent<Camera>();
    // The camera made first gets the higher depth, so keeping the order of creation would fail the
    // test.
    minimap.depth = 1;
    GameObject& b = world.createObject("main");
    Camera& main = b.addComponent<Camera>();
    main.depth = -1;
    GameObject& c = world.createObject("off");
    // A disabled camera is left out entirely, not sorted to the end.
    c.addComponent<Camera>().setEnabled(false);
    RenderScene s = gatherScene(world);
    ASSERT_EQ(s.cameras.size(), 2u);
    EXPECT_EQ(s.cameras[0].camera, &main);
    EXPECT_EQ(s.cameras[1].camera, &minimap);
}

TEST(Viewport, FractionsOfTheTargetFromTheBottomLeft) {
    Camera c;
    c.viewportX = 0.75f;
    c.viewportY = 0.7f;
    c.viewportWidth = 0.25f;
    c.viewportHeight = 0.3f;
    // x is 0.75 * 1280 = 960 and y is 0.7 * 720 = 504, counted from the bottom.
    PixelRect r = viewportPixels(c, 1280, 720);
    EXPECT_EQ(r.x, 960);
    EXPECT_EQ(r.y, 504);
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 216);
    c.viewportX = 0.9f;  // hanging over the edge: cut
    // The view starts at 900 of 1000, so only 100 of its 250 pixels remain.
    EXPECT_EQ(viewportPixels(c, 1000, 100).width, 100);
}

TEST_F(RenderSceneFixture, TheEnvironmentSetsTheSun) {
    // Gathered before any Environment exists, so this sun comes from the defaults.
    RenderScene plain = gatherScene(world);
    EXPECT_LT(plain.sun.direction.y, 0.0f);  // a default sun shines down
    GameObject& e = world.createObject("env");
    Environment& env = e.addComponent<Environment>();
    env.fogEnd = 90;
    e.transform().setEulerAngles({90, 0, 0});  // straight down
    RenderScene s = gatherScene(world);
    EXPECT_NEAR(s.sun.direction.y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(s.sun.fogEnd, 90.0f);
}

TEST(Quality, ThreeNamedLevels) {
    QualitySettings low = qualitySettings(0), medium = qualitySettings(1), high = qualitySettings(2);
    EXPECT_FALSE(low.shadows);
    EXPECT_TRUE(medium.shadows);
    EXPECT_TRUE(high.shadows);
    EXPECT_LT(low.msaaSamples, high.msaaSamples);
    EXPECT_LT(low.drawDistance, medium.drawDistance);
    EXPECT_LT(medium.drawDistance, high.drawDistance);
    // Levels out of range fall back to the nearest end: 7 acts as 2, and -3 has no shadows, like
    // 0.
    EXPECT_EQ(qualitySettings(7).shadowMapSize, high.shadowMapSize);
    EXPECT_EQ(qualitySettings(-3).shadows, false);
}

}  // namespace
}  // namespace mb
