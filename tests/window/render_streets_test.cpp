// The playground's streets drawn for real: the moment a person stands in the shop's open front door
// while traffic passes on the cross road, seen from the middle of the cross road. The picture is written to
// $MB_STREET_SHOT when that is set (for looking at it), else to the temp folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/Game.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/window/Window.h"
#include "platform/Camera.h"
#include "platform/World.h"
#include "props/dooropener.h"

namespace mb {
namespace {

TEST(StreetsRender, APersonAtAnOpenDoorAndTrafficOnTheRoad) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GameOptions o;
    o.assetDir = MB_ASSET_DIR;
    o.memoryPrefs = true;
    o.scene = "playground";
    Game game(o, [](Log::Level, const std::string&) {});
    std::string error;
    ASSERT_TRUE(game.openAssets(error)) << error;
    WindowOptions wo;
    wo.vsync = false;
    std::unique_ptr<Window> window = Window::open(wo, error);
    if (!window) GTEST_SKIP() << "no GL context here: " << error;
    auto renderer = std::make_unique<SceneRenderer>();
    ASSERT_TRUE(renderer->init(error)) << error;
    ASSERT_TRUE(game.loadFirstScene(error)) << error;
    World& w = game.world();

    GameObject* door = w.find("Front Door");
    ASSERT_NE(door, nullptr);
    dooropener* hinge = door->getComponentInChildren<dooropener>();
    ASSERT_NE(hinge, nullptr);
    const Vec3 doorway = door->transform().position();
    auto personAtTheDoor = [&] {
        for (GameObject* p : w.findAllWithTag("Emerald AI")) {
            Vec3 at = p->transform().position();  // in the doorway or just outside it
            if (distance(at, doorway) < 1.6f && at.z < doorway.z + 0.2f) return true;
        }
        return false;
    };
    auto carInView = [&] {
        for (GameObject* c : w.findAllWithTag("traffic")) {
            Vec3 p = c->transform().position();
            // In the westbound lane, left of the line of sight to the door.
            if (p.z > 45.0f && p.z < 47.5f && p.x > 2.0f && p.x < 13.0f) return true;
        }
        return false;
    };
    bool found = false;
    for (int i = 0; i < 60 * 180 && !found; ++i) {
        w.frame(1.0f / 60.0f);
        found = personAtTheDoor() && carInView() && std::abs(hinge->transform().localEulerAngles().y - 90.0f) < 15.0f;
    }
    ASSERT_TRUE(found) << "no moment with a person in the open door and a car passing in 3 minutes";

    GameObject* cameraObject = w.find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    for (const auto& c : cameraObject->components())
        if (c->typeInfo().name == "FollowCamera") c->setEnabled(false);
    cameraObject->transform().setPosition({19.0f, 3.0f, 46.9f});
    cameraObject->transform().lookAt(doorway + Vec3{0, 1.2f, 0});

    Picture picture;
    w.addSystem(SystemPhase::Render, [&](World& world) {
        renderer->render(world, window->drawableWidth(), window->drawableHeight(), world.time().deltaTime());
        picture = readFramebuffer(window->drawableWidth(), window->drawableHeight());
    });
    w.addSystem(SystemPhase::Present, [&](World&) { window->swap(); });
    w.frame(1.0f / 60.0f);
    ASSERT_GT(picture.width, 0);
    std::set<int> colours;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        colours.insert((picture.rgba[i] >> 4) << 8 | (picture.rgba[i + 1] >> 4) << 4 | (picture.rgba[i + 2] >> 4));
    EXPECT_GT(colours.size(), 60u);

    const char* wanted = std::getenv("MB_STREET_SHOT");
    std::filesystem::path out = wanted ? std::filesystem::path(wanted)
                                       : std::filesystem::temp_directory_path() / "morphbot_streets.png";
    EXPECT_TRUE(writePng(picture, out.string(), error)) << error;
    if (!wanted) std::filesystem::remove(out);
    renderer.reset();
    w.unloadAll();
    window.reset();
}

}  // namespace
}  // namespace mb
