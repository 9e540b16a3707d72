// The flat minimap: the static world's footprints, the view into the frame, the overlay of the
// player and the icons, and the map drawn for real in the play scene without a second camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/Game.h"
#include "app/RegisterTypes.h"
#include "engine/render/MinimapShapes.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiLayout.h"
#include "engine/window/Window.h"
#include "level/StoredKeys.h"
#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Minimap.h"
#include "platform/Renderer.h"
#include "platform/World.h"

namespace mb {
namespace {

struct Extent {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    void add(const MapVertex& v) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    float midX() const { return (minX + maxX) * 0.5f; }
    float midY() const { return (minY + maxY) * 0.5f; }
};
Extent extent(const std::vector<MapVertex>& v, std::size_t from, std::size_t count) {
    Extent e;
    for (std::size_t i = from; i < from + count; ++i) e.add(v[i]);
    return e;
}

class MinimapShapesTest : public ::testing::Test {
protected:
    void SetUp() override { registerAllTypes(); }

    GameObject& block(const std::string& name, GameObject* parent, Vec3 at, Vec3 size, Color colour,
                      Primitive mesh = Primitive::Box) {
        GameObject& o = world.createObject(name, parent);
        o.transform().setPosition(at);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.size = size;
        r.material = std::make_shared<Material>(name, colour);
        return o;
    }

    World world;
};

TEST_F(MinimapShapesTest, TheStaticWorldSeenFromAboveLowestFirst) {
    GameObject& city = world.createObject("City");
    city.setStatic(true);
    block("Tower", &city, {10, 10, 0}, {8, 20, 6}, {0.7f, 0.3f, 0.2f, 1});
    block("Road", &city, {0, 0.02f, 0}, {12, 0.04f, 100}, {0.2f, 0.2f, 0.2f, 0.5f});
    GameObject& shed = block("Shed", &city, {-20, 2, 0}, {2, 4, 10}, {0.5f, 0.5f, 0.4f, 1});
    shed.transform().setEulerAngles({0, 90, 0});
    block("Ground", nullptr, {0, 0, 0}, {400, 1, 400}, {0.3f, 0.6f, 0.3f, 1}, Primitive::Plane).setStatic(true);
    block("Car", nullptr, {5, 0.5f, 5}, {2, 1, 4}, {1, 0, 0, 1});                   // moves: not on the map
    block("Hidden", &city, {0, 1, 30}, {3, 3, 3}, {0, 0, 1, 1}).setActive(false);  // not shown: not either

    MapWorld map = staticWorldFootprints(world);
    const std::vector<MapVertex>& v = map.vertices;
    ASSERT_EQ(v.size(), 4u * 6u);  // four footprints of two triangles
    ASSERT_EQ(map.pieces.size(), 4u);
    // The ground (top at 0), the road (0.04), the shed (4), the tower (20): what stands higher lies over.
    EXPECT_EQ(v[0].color.g, 0.6f);
    EXPECT_EQ(v[6].color.r, 0.2f);
    EXPECT_EQ(v[6].color.a, 1.0f);  // opaque on the map
    EXPECT_EQ(v[12].color.b, 0.4f);
    EXPECT_EQ(v[18].color.r, 0.7f);
    Extent road = extent(v, 6, 6), shedFoot = extent(v, 12, 6), tower = extent(v, 18, 6);
    EXPECT_NEAR(road.minX, -6, 1e-4f);
    EXPECT_NEAR(road.maxY, 50, 1e-4f);  // the map's y is the world's z
    EXPECT_NEAR(shedFoot.maxX - shedFoot.minX, 10, 1e-3f);  // turned a quarter: long across
    EXPECT_NEAR(shedFoot.maxY - shedFoot.minY, 2, 1e-3f);
    EXPECT_NEAR(tower.midX(), 10, 1e-4f);
    EXPECT_NEAR(tower.maxY - tower.minY, 6, 1e-4f);
    EXPECT_EQ(map.pieces[3].first, 18u);
    EXPECT_NEAR(map.pieces[3].minX, 6, 1e-4f);

    // A frame draws only the footprints that reach into it, in the same order: 3 m round the
    // shed, the ground and the shed; 3 m round the road's edge, the ground, the road and the tower.
    Minimap& minimap = world.createObject("Minimap").addComponent<Minimap>();
    minimap.range = 2;  // a 4 m frame: it reaches 2.8 m round its middle
    std::vector<std::uint32_t> shown;
    minimap.transform().setPosition({-17, 0, 0});
    visibleFootprints(map, MinimapView::of(minimap, 0, 0, 100, 100), shown);
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_EQ(shown[0], 0u);
    EXPECT_EQ(shown[6], 12u);
    minimap.transform().setPosition({5, 0, 0});
    visibleFootprints(map, MinimapView::of(minimap, 0, 0, 100, 100), shown);
    ASSERT_EQ(shown.size(), 18u);
    EXPECT_EQ(shown[6], 6u);
    EXPECT_EQ(shown[12], 18u);
    minimap.transform().setPosition({40, 0, 80});  // past the road's end: only the ground
    visibleFootprints(map, MinimapView::of(minimap, 0, 0, 100, 100), shown);
    EXPECT_EQ(shown.size(), 6u);
}

TEST_F(MinimapShapesTest, TheViewPutsThePlayerInTheMiddleNorthOrHeadingUp) {
    GameObject& robot = world.createObject("Robot");
    robot.transform().setPosition({100, 0, 50});
    robot.transform().setEulerAngles({0, 90, 0});  // facing east, +x
    Minimap& map = world.createObject("Minimap").addComponent<Minimap>();
    map.setTarget(&robot.transform());
    map.range = 50;

    MinimapView v = MinimapView::of(map, 20, 40, 200, 200);
    EXPECT_FLOAT_EQ(v.pixelsPerMetre, 2.0f);  // 200 pixels for 2 x 50 metres
    Vec3 middle = v.toScreen({100, 0, 50});
    EXPECT_FLOAT_EQ(middle.x, 120);
    EXPECT_FLOAT_EQ(middle.y, 140);
    Vec3 north = v.toScreen({100, 0, 60});
    EXPECT_NEAR(north.x, 120, 1e-3f);
    EXPECT_NEAR(north.y, 160, 1e-3f);

    map.rotateWithTarget = true;
    v = MinimapView::of(map, 20, 40, 200, 200);
    Vec3 ahead = v.toScreen({110, 0, 50});  // 10 m ahead of an east-facing player: up
    EXPECT_NEAR(ahead.x, 120, 1e-3f);
    EXPECT_NEAR(ahead.y, 160, 1e-3f);
    Vec3 north2 = v.toScreen({100, 0, 60});  // north is then on the left
    EXPECT_NEAR(north2.x, 100, 1e-3f);
    EXPECT_NEAR(north2.y, 140, 1e-3f);
}

TEST_F(MinimapShapesTest, TheGoalStaysOnTheEdgeAndThePlayerPointsItsWay) {
    GameObject& robot = world.createObject("Robot");
    robot.transform().setEulerAngles({0, 90, 0});
    GameObject& goal = world.createObject("Goal");
    goal.transform().setPosition({0, 0, 900});
    GameObject& zone = world.createObject("Zone");
    zone.transform().setPosition({0, 0, -900});
    GameObject& near = world.createObject("Near");
    near.transform().setPosition({-20, 0, 0});
    Minimap& map = world.createObject("Minimap").addComponent<Minimap>();
    map.setTarget(&robot.transform());
    map.range = 50;
    map.setIcons({{&zone, MinimapIcon::Shape::Square, {0, 1, 0, 1}, 8, false},
                  {&near, MinimapIcon::Shape::Ring, {0, 0, 1, 1}, 8, false},
                  {&goal, MinimapIcon::Shape::Diamond, {1, 1, 0, 1}, 12, true}});
    MinimapView v = MinimapView::of(map, 0, 0, 200, 200);
    std::vector<MapVertex> out;
    minimapOverlay(map, v, 1.0f, out);

    auto coloured = [&](Color c) {
        std::vector<MapVertex> found;
        for (const MapVertex& p : out)
            if (p.color.r == c.r && p.color.g == c.g && p.color.b == c.b) found.push_back(p);
        return found;
    };
    EXPECT_TRUE(coloured({0, 1, 0, 1}).empty());  // a zone out of range is left off
    std::vector<MapVertex> ring = coloured({0, 0, 1, 1});
    ASSERT_FALSE(ring.empty());
    EXPECT_NEAR(extent(ring, 0, ring.size()).midX(), 60, 0.5f);  // 20 m west: 40 pixels left of 100
    std::vector<MapVertex> diamond = coloured({1, 1, 0, 1});
    ASSERT_FALSE(diamond.empty());
    Extent d = extent(diamond, 0, diamond.size());
    EXPECT_NEAR(d.midX(), 100, 0.5f);  // straight north, on the top edge, inside the frame
    EXPECT_LE(d.maxY, 200.0f);
    EXPECT_GT(d.maxY, 190.0f);

    // The player's arrow, drawn last: in the middle, longer towards the east it faces.
    std::vector<MapVertex> arrow = coloured(map.playerColor);
    ASSERT_FALSE(arrow.empty());
    Extent a = extent(arrow, 0, arrow.size());
    EXPECT_GT(a.maxX - 100, 100 - a.minX);
    EXPECT_NEAR(a.midY(), 100, 0.5f);
    EXPECT_EQ(out.back().color.r, map.playerColor.r);

    // Without a target there is no arrow; an icon whose object is gone is left off.
    map.setTarget(nullptr);
    world.destroyImmediate(goal);
    minimapOverlay(map, MinimapView::of(map, 0, 0, 200, 200), 1.0f, out);
    EXPECT_TRUE(coloured(map.playerColor).empty());
    EXPECT_TRUE(coloured({1, 1, 0, 1}).empty());
}

// The play scene drawn for real: the minimap is a flat map in its frame, with no camera of its own;
// the old way, a second (orthographic) camera, draws the scene again.
TEST(MinimapRender, ThePlaySceneDrawsItsMapWithoutASecondCamera) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameOptions o;
    o.assetDir = MB_ASSET_DIR;
    o.memoryPrefs = true;
    o.scene = "gameplay";
    Game game(o, [](Log::Level, const std::string&) {});
    std::string error;
    ASSERT_TRUE(game.openAssets(error)) << error;
    WindowOptions wo;
    wo.vsync = false;
    std::unique_ptr<Window> window = Window::open(wo, error);
    if (!window) GTEST_SKIP() << "no GL context here: " << error;
    auto renderer = std::make_unique<SceneRenderer>();
    ASSERT_TRUE(renderer->init(error)) << error;
    World& w = game.world();
    keys::selectedlevel.write(w.prefs(), 2);
    ASSERT_TRUE(game.loadFirstScene(error)) << error;
    w.graphics().setQualityLevel(0);
    for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);
    const int width = window->drawableWidth(), height = window->drawableHeight();

    renderer->render(w, width, height, 1.0f / 60.0f);
    Picture picture = readFramebuffer(width, height);
    const FrameStats flat = renderer->stats();
    EXPECT_EQ(flat.cameras, 1);  // the player's view only

    // The frame shows the map: the asphalt of the roads in its own colour (no light, no fog) and
    // the player's white arrow in the middle.
    Minimap* map = w.service<Minimaps>().shown();
    ASSERT_NE(map, nullptr);
    std::optional<PlacedElement> frame = placeElement(map->frame->gameObject(), static_cast<float>(width), static_cast<float>(height));
    ASSERT_TRUE(frame);
    GameObject* avenue = w.find("Avenue 1");
    ASSERT_NE(avenue, nullptr);
    const Color asphalt = avenue->getComponent<MeshRenderer>()->material->color;
    int roads = 0, white = 0;
    const int x0 = static_cast<int>(frame->rect.x) + 2, x1 = static_cast<int>(frame->rect.right()) - 2;
    const int top = height - static_cast<int>(frame->rect.top()) + 2, bottom = height - static_cast<int>(frame->rect.y) - 2;
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* c = picture.at(x, y);
            auto near = [](std::uint8_t got, float want) { return std::abs(got - want * 255.0f) <= 2.0f; };
            if (near(c[0], asphalt.r) && near(c[1], asphalt.g) && near(c[2], asphalt.b)) ++roads;
            const int cx = static_cast<int>(frame->rect.x + frame->rect.width / 2), cy = height - static_cast<int>(frame->rect.y + frame->rect.height / 2);
            if (c[0] > 245 && c[1] > 245 && c[2] > 245 && std::abs(x - cx) < 12 && std::abs(y - cy) < 12) ++white;
        }
    EXPECT_GT(roads, 500);
    EXPECT_GT(white, 10);

    // Under a dimmed full-screen backdrop (the briefing's), which the UI folds into the view as a
    // tint, the map is dimmed the same, as though the backdrop were blended over it.
    ScreenTint dim;
    dim.addLayer({0.1f, 0.0f, 0.2f, 0.5f});
    renderer->render(w, width, height, 1.0f / 60.0f, dim);
    const Picture dimmed = readFramebuffer(width, height);
    const Color dimAsphalt = dim.apply(asphalt);
    int dimRoads = 0, sameAsBefore = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* c = dimmed.at(x, y);
            auto near = [](std::uint8_t got, float want) { return std::abs(got - want * 255.0f) <= 2.0f; };
            if (near(c[0], dimAsphalt.r) && near(c[1], dimAsphalt.g) && near(c[2], dimAsphalt.b)) ++dimRoads;
            if (near(c[0], asphalt.r) && near(c[1], asphalt.g) && near(c[2], asphalt.b)) ++sameAsBefore;
        }
    EXPECT_GT(dimRoads, roads * 9 / 10) << "of " << roads << " road pixels";
    EXPECT_LT(sameAsBefore, 20);

    // The same frame with the minimap of old: an orthographic camera on the minimap's object.
    Camera& old = map->gameObject().addComponent<Camera>();
    old.orthographic = true;
    old.orthographicSize = 40;
    old.depth = 1;
    old.viewportX = 0.78f;
    old.viewportY = 0.4f;
    old.viewportWidth = 0.2f;
    old.viewportHeight = 0.3f;
    map->gameObject().transform().setEulerAngles({90, 0, 0});
    map->frame.reset();
    w.frame(1.0f / 60.0f);
    renderer->render(w, width, height, 1.0f / 60.0f);
    const FrameStats camera = renderer->stats();
    EXPECT_EQ(camera.cameras, 2);
    // The camera draws the city once more (in instanced runs: a score or so of draw calls more).
    EXPECT_LT(flat.drawCalls, camera.drawCalls) << "flat " << flat.drawCalls << ", with a camera " << camera.drawCalls;
    renderer.reset();
    w.unloadAll();
}

}  // namespace
}  // namespace mb
