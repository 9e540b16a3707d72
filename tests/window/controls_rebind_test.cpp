// Rebinding in a real window (offscreen without a display), with SDL's own events: the Controls
// panel of the settings takes a click on Fire's key and then the G key; after a restart the
// game fires on G, and the old key fires no more.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../prefs/TempFolder.h"
#include "SdlTestEvents.h"
#include "TestWindow.h"
#include "app/RunWindowed.h"
#include "engine/ui/UiLayout.h"
#include "kit/WeaponController.h"
#include "menus/MainMenu.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/InputUi.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

GameObject* objectAt(World& world, const std::string& root, const std::string& rest) {
    for (GameObject* r : world.roots())
        if (r->name() == root)
            if (Transform* t = r->transform().find(rest)) return &t->gameObject();
    return nullptr;
}

// A left click at the middle of the object's rectangle on the screen, as SDL would send it.
bool clickOn(World& world, GameObject* o) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    for (const UiElement& e : layoutUi(world, static_cast<float>(dw), static_cast<float>(dh))) {
        if (e.object != o) continue;
        const float cx = (e.rect.x + e.rect.width / 2) * static_cast<float>(w) / static_cast<float>(dw);
        const float cy = static_cast<float>(h) - (e.rect.y + e.rect.height / 2) * static_cast<float>(h) / static_cast<float>(dh);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event ev = test::mouseButtonEvent(type, SDL_BUTTON_LEFT);
            ev.button.x = static_cast<Sint32>(cx);
            ev.button.y = static_cast<Sint32>(cy);
            SDL_PushEvent(&ev);
        }
        return true;
    }
    return false;
}

void key(SDL_Scancode code, bool down) {
    SDL_Event e = test::keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, code);
    SDL_PushEvent(&e);
}

class ControlsRebind : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!test::windowForTest(why)) GTEST_SKIP() << why;
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (temp / "state").c_str(), 1);
        MainMenu::gameplayback = false;
    }
    WindowedRun run() {
        WindowedRun r;
        r.game.assetDir = MB_ASSET_DIR;
        r.game.memoryPrefs = true;
        r.game.userSettings = false;
        r.game.userControls = true;  // as the game plays: the player's own controls
        r.windowSize = WindowSize{1280, 720};
        return r;
    }

    test::TempFolder temp;
};

TEST_F(ControlsRebind, FireReboundInThePanelFiresWithTheNewKeyAfterARestart) {
    // The menu: the privacy notice, the settings, the Controls panel; a click on Fire's keys, then G.
    WindowedRun menu = run();
    menu.frames = 40;
    menu.presses = {"accept", "settingsbutton", "controls/open"};
    bool clicked = false;
    std::string waiting, after;
    menu.eachFrame = [&](std::int64_t frame, World& world) {
        GameObject* cell = objectAt(world, "UI", "Settings/Controls Entry/Controls/Card/Left/fire/Keys");
        if (frame == 10) clicked = clickOn(world, cell);
        if (frame == 14) {
            GameObject* line = objectAt(world, "UI", "Settings/Controls Entry/Controls/Card/Message");
            if (const Text* t = line ? line->getComponent<Text>() : nullptr) waiting = t->text();
            key(SDL_SCANCODE_G, true);
        }
        if (frame == 15) key(SDL_SCANCODE_G, false);
        if (frame == 20)
            if (GameObject* text = objectAt(world, "UI", "Settings/Controls Entry/Controls/Card/Left/fire/Keys/Text"))
                after = text->getComponent<Text>()->text();
    };
    std::ostringstream out, err;
    ASSERT_EQ(runWindowed(menu, out, err), 0) << err.str();
    ASSERT_TRUE(clicked) << "Fire's key cell was not on the screen";
    EXPECT_EQ(waiting, "Press the new key for Fire (Escape cancels)");
    EXPECT_EQ(after, "G");
    std::ifstream file(temp / "config" / "morphbot" / "input.json");
    std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(kept.find("\"key:g\""), std::string::npos) << kept;

    // A new run of the game, in the play scene: the robot's machine gun shoots on G, and Left Ctrl
    // (Fire's key as shipped) does nothing.
    WindowedRun play = run();
    play.game.scene = "gameplay";
    play.frames = 90;
    int ammoStart = -1, ammoAfterOld = -1, ammoAfterNew = -1;
    bool heldOld = true, heldNew = false;
    play.eachFrame = [&](std::int64_t frame, World& world) {
        Input& input = world.service<Input>();
        auto ammo = [&world] {
            WeaponController* w = world.findFirst<WeaponController>();
            WeaponLauncher* l = w ? w->currentLauncher() : nullptr;
            return l ? l->Ammo : -1;
        };
        if (frame == 3)
            if (GameObject* start = objectAt(world, "HUD", "Mission Panel/Start"))
                if (Button* b = start->getComponent<Button>()) pressButton(*b);
        if (frame == 30) {
            ammoStart = ammo();
            key(SDL_SCANCODE_LCTRL, true);
        }
        if (frame == 40) {
            heldOld = input.held(Action::Fire);
            ammoAfterOld = ammo();
            key(SDL_SCANCODE_LCTRL, false);
        }
        if (frame == 50) key(SDL_SCANCODE_G, true);
        if (frame == 60) {
            heldNew = input.held(Action::Fire);
            ammoAfterNew = ammo();
            key(SDL_SCANCODE_G, false);
        }
    };
    ASSERT_EQ(runWindowed(play, out, err), 0) << err.str();
    ASSERT_GT(ammoStart, 0);
    EXPECT_FALSE(heldOld) << "the old binding still fires";
    EXPECT_EQ(ammoAfterOld, ammoStart);
    EXPECT_TRUE(heldNew) << "G does not fire";
    EXPECT_LT(ammoAfterNew, ammoAfterOld) << "the machine gun did not shoot on G";
}

}  // namespace
}  // namespace mb
