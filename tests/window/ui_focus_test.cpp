// Keyboard and gamepad on the menus: the focus moves to the nearest reachable control, Enter
// presses it, Escape presses the cancel button on top; covered, hidden and scrolled-out controls
// and canvases without navigation are left alone. Then the same on the shipped menu scene.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "menus/MainMenu.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/ModalPanel.h"
#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/Slider.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {
namespace {

GameObject& box(World& w, const char* name, GameObject& parent, Vec3 pos, Vec3 size) {
    GameObject& o = w.createObject(name, &parent);
    UiRect& r = o.addComponent<UiRect>();
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    o.addComponent<Image>();
    return o;
}

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        World::BuildScope scope(world);
        GameObject& root = world.createObject("Menu");
        canvas = &root.addComponent<Canvas>();
        canvas->navigation = true;
        play = &box(world, "Play", root, {-200, 100, 0}, {200, 60, 0}).addComponent<Button>();
        shop = &box(world, "Shop", root, {-200, 0, 0}, {200, 60, 0}).addComponent<Button>();
        quit = &box(world, "Quit", root, {-200, -100, 0}, {200, 60, 0}).addComponent<Button>();
        quit->cancel = true;
        side = &box(world, "Side", root, {200, 10, 0}, {200, 60, 0}).addComponent<Button>();
        volume = &box(world, "Volume", root, {200, -100, 0}, {300, 30, 0}).addComponent<Slider>();
        GameObject& cover = box(world, "Cover", root, {0, 0, 0}, {1280, 720, 0});
        coverPanel = &cover;
        close = &box(world, "Close", cover, {0, 0, 0}, {160, 60, 0}).addComponent<Button>();
        close->cancel = true;
        cover.setActive(false);
    }
    std::vector<UiElement> ui() { return layoutUi(world, 1280, 720); }

    World world;
    UiFocus focus;
    Canvas* canvas = nullptr;
    Button *play = nullptr, *shop = nullptr, *quit = nullptr, *side = nullptr, *close = nullptr;
    Slider* volume = nullptr;
    GameObject* coverPanel = nullptr;
};

// A modal panel on a canvas without navigation (the play scene's HUD): only its controls count,
// its first button is focused as soon as it shows, and Escape presses its cancel button; the
// controls beneath and the menu canvas around it are left alone.
TEST_F(FocusTest, AModalPanelTakesTheKeysOnACanvasWithoutNavigationFocusingItsFirstButton) {
    Button *restart = nullptr, *home = nullptr, *below = nullptr;
    {
        World::BuildScope scope(world);
        GameObject& hudRoot = world.createObject("HUD");
        hudRoot.addComponent<Canvas>().sortOrder = 5;  // above the menu, no navigation
        below = &box(world, "Pause Button", hudRoot, {500, 300, 0}, {100, 50, 0}).addComponent<Button>();
        GameObject& panel = box(world, "Fail Panel", hudRoot, {0, 0, 0}, {800, 400, 0});
        restart = &box(world, "Restart", panel, {-100, -100, 0}, {150, 56, 0}).addComponent<Button>();
        home = &box(world, "Home", panel, {100, -100, 0}, {150, 56, 0}).addComponent<Button>();
        home->cancel = true;
        panel.addComponent<ModalPanel>().first = restart;
    }
    focus.settle(ui());
    EXPECT_EQ(focus.focusedButton(), restart);
    focus.move(ui(), UiFocus::Direction::Right);
    EXPECT_EQ(focus.focusedButton(), home);
    EXPECT_FALSE(focus.move(ui(), UiFocus::Direction::Up));  // not to the pause button, nor the menu
    EXPECT_EQ(focus.focusedButton(), home);
    EXPECT_TRUE(focus.cancel(ui()));
    EXPECT_EQ(home->clickCount(), 1);
    EXPECT_EQ(quit->clickCount(), 0);
    EXPECT_EQ(below->clickCount(), 0);
}

TEST_F(FocusTest, ArrowsMoveToTheNearestControlInThatDirection) {
    EXPECT_TRUE(focus.move(ui(), UiFocus::Direction::Down));  // nothing yet: the first control
    EXPECT_EQ(focus.focusedButton(), play);
    focus.move(ui(), UiFocus::Direction::Down);
    EXPECT_EQ(focus.focusedButton(), shop);
    focus.move(ui(), UiFocus::Direction::Right);
    EXPECT_EQ(focus.focusedButton(), side);
    focus.move(ui(), UiFocus::Direction::Down);
    EXPECT_EQ(focus.focusedSlider(), volume);
    focus.move(ui(), UiFocus::Direction::Right);  // a focused slider moves by a tenth
    EXPECT_FLOAT_EQ(volume->value(), 0.1f);
    focus.move(ui(), UiFocus::Direction::Up);
    EXPECT_EQ(focus.focusedButton(), side);
    focus.move(ui(), UiFocus::Direction::Left);  // the nearest on the left, not the highest
    EXPECT_EQ(focus.focusedButton(), shop);
    focus.move(ui(), UiFocus::Direction::Up);
    EXPECT_EQ(focus.focusedButton(), play);
    EXPECT_FALSE(focus.move(ui(), UiFocus::Direction::Up));  // nothing above: it stays
    EXPECT_EQ(focus.focusedButton(), play);
    focus.move(ui(), UiFocus::Direction::Right);
    EXPECT_EQ(focus.focusedButton(), side);

    EXPECT_TRUE(focus.submit(ui()));
    EXPECT_EQ(side->clickCount(), 1);
    side->interactable = false;  // not pressable: skipped, and the next key starts again
    focus.move(ui(), UiFocus::Direction::Left);
    EXPECT_EQ(focus.focusedButton(), play);
}

TEST_F(FocusTest, EscapePressesTheCancelButtonOnTopAndCoveredControlsAreOutOfReach) {
    EXPECT_TRUE(focus.cancel(ui()));
    EXPECT_EQ(quit->clickCount(), 1);
    coverPanel->setActive(true);
    EXPECT_TRUE(focus.cancel(ui()));
    EXPECT_EQ(close->clickCount(), 1);
    EXPECT_EQ(quit->clickCount(), 1);
    focus.move(ui(), UiFocus::Direction::Down);
    EXPECT_EQ(focus.focusedButton(), close);
    EXPECT_FALSE(focus.move(ui(), UiFocus::Direction::Up));  // Play lies under the panel
    close->cancel = false;
    EXPECT_FALSE(focus.cancel(ui()));
}

TEST_F(FocusTest, CanvasesWithoutNavigationIgnoreTheKeys) {
    canvas->navigation = false;
    EXPECT_FALSE(focus.move(ui(), UiFocus::Direction::Down));
    EXPECT_FALSE(focus.cancel(ui()));
    EXPECT_EQ(quit->clickCount(), 0);
}

TEST_F(FocusTest, TheFrameActionsDriveIt) {
    Input& input = world.service<Input>();
    input.tap(Action::UiDown);
    world.frame(1.0f / 60.0f);
    focus.step(input, ui());
    EXPECT_EQ(focus.focusedButton(), play);
    input.tap(Action::UiSubmit);
    world.frame(1.0f / 60.0f);
    focus.step(input, ui());
    EXPECT_EQ(play->clickCount(), 1);
    input.tap(Action::UiBack);
    world.frame(1.0f / 60.0f);
    focus.step(input, ui());
    EXPECT_EQ(quit->clickCount(), 1);
}

// The shipped menu scene, driven by keys only.
TEST(MenuKeys, EscapeIsBackAndTheArrowsReachTheMenu) {
    GameOptions options;
    options.assetDir = MB_ASSET_DIR;
    options.scene = "mainmenu";
    options.memoryPrefs = true;
    options.userSettings = false;
    MainMenu::gameplayback = false;
    Game game(options, [](Log::Level, const std::string&) {});
    std::string error;
    ASSERT_TRUE(game.openAssets(error)) << error;
    World& world = game.world();
    world.prefs().setInt("PP", 1);
    ASSERT_TRUE(game.loadFirstScene(error)) << error;
    world.frame(1.0f / 60.0f);
    UiFocus focus;
    auto ui = [&] { return layoutUi(world, 1280, 720); };
    auto on = [&](const char* id) { return game.objectIds()(id)->activeInHierarchy(); };

    focus.move(ui(), UiFocus::Direction::Down);
    EXPECT_EQ(focus.focusedButton()->gameObject().name(), "PLAY");
    EXPECT_TRUE(focus.submit(ui()));  // into the shop
    world.frame(1.0f / 60.0f);
    EXPECT_TRUE(on("shop"));
    EXPECT_TRUE(focus.cancel(ui()));  // Escape: Back to the main menu
    world.frame(1.0f / 60.0f);
    EXPECT_TRUE(on("mainmenu"));
    EXPECT_FALSE(on("shop"));
    EXPECT_TRUE(focus.cancel(ui()));  // Escape on the main menu: the quit confirmation
    EXPECT_TRUE(on("quit"));
    EXPECT_TRUE(focus.cancel(ui()));  // and Escape again: No
    EXPECT_FALSE(on("quit"));
    EXPECT_FALSE(world.application().quitRequested());
    world.unloadAll();
}

// Right along the shipped level list: each unlocked level in turn, the list scrolling along.
TEST(MenuKeys, TheArrowsWalkTheLevelListAndScrollIt) {
    GameOptions options;
    options.assetDir = MB_ASSET_DIR;
    options.scene = "mainmenu";
    options.memoryPrefs = true;
    options.userSettings = false;
    MainMenu::gameplayback = true;
    Game game(options, [](Log::Level, const std::string&) {});
    std::string error;
    ASSERT_TRUE(game.openAssets(error)) << error;
    World& world = game.world();
    world.prefs().setInt("PP", 1);
    world.prefs().setInt("unlockedlevels", 12);
    ASSERT_TRUE(game.loadFirstScene(error)) << error;
    for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);  // the list has scrolled to level 12
    UiFocus focus;
    auto ui = [&] { return layoutUi(world, 1280, 720); };
    game.objectIds()("storymode")->getComponent<Button>()->click();
    for (int i = 0; i < 60; ++i) world.frame(1.0f / 60.0f);  // and back to level 12 again

    // Level 12 shows; walk left to level 1, then right again to 12, scrolling as it goes.
    Button* twelve = game.objectIds()("level12")->getComponent<Button>();
    Button* one = game.objectIds()("level1")->getComponent<Button>();
    focus.move(ui(), UiFocus::Direction::Left);  // the first control: the first level button in view
    int steps = 0;
    while (focus.focusedButton() != one && steps < 20 && focus.move(ui(), UiFocus::Direction::Left)) ++steps;
    EXPECT_EQ(focus.focusedButton(), one);
    steps = 0;
    while (focus.focusedButton() != twelve && steps < 20 && focus.move(ui(), UiFocus::Direction::Right)) ++steps;
    EXPECT_EQ(focus.focusedButton(), twelve);
    EXPECT_EQ(steps, 11);  // one level at a time
    // Scrolled into view: the focused button lies inside the list's window.
    const auto laid = ui();
    const UiElement* list = nullptr;
    const UiElement* button = nullptr;
    for (const UiElement& e : laid) {
        if (e.object->name() == "List") list = &e;
        if (e.button == twelve) button = &e;
    }
    ASSERT_TRUE(list && button);
    EXPECT_GE(button->rect.x, list->rect.x - 1.0f);
    EXPECT_LE(button->rect.right(), list->rect.right() + 1.0f);
    EXPECT_TRUE(focus.submit(ui()));
    EXPECT_EQ(world.prefs().getInt("selectedlevel"), 12);
    MainMenu::gameplayback = false;
    world.unloadAll();
}

// The shipped menu scene in a game of its own, PP accepted.
struct ShippedMenu {
    explicit ShippedMenu(bool back, int cash = 0) {
        options.assetDir = MB_ASSET_DIR;
        options.scene = "mainmenu";
        options.memoryPrefs = true;
        options.userSettings = false;
        MainMenu::gameplayback = back;
        game = std::make_unique<Game>(options, [](Log::Level, const std::string&) {});
        std::string error;
        EXPECT_TRUE(game->openAssets(error)) << error;
        game->world().prefs().setInt("PP", 1);
        game->world().prefs().setInt("Cash", cash);
        EXPECT_TRUE(game->loadFirstScene(error)) << error;
        frames(2);
    }
    ~ShippedMenu() {
        MainMenu::gameplayback = false;
        game->world().unloadAll();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->world().frame(1.0f / 60.0f);
    }
    std::vector<UiElement> ui() { return layoutUi(game->world(), 1280, 720); }
    GameObject* object(const char* id) { return game->objectIds()(id); }
    bool on(const char* id) { return object(id)->activeInHierarchy(); }
    Button* button(const char* id) { return object(id)->getComponent<Button>(); }
    // Whether the object is `id` or lies under it.
    bool under(const GameObject& o, const char* id) {
        const GameObject* top = object(id);
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (&t->gameObject() == top) return true;
        return false;
    }
    // A click of the mouse at the centre of the object's rectangle.
    void clickAt(const char* id) {
        const std::vector<UiElement> laid = ui();
        for (const UiElement& e : laid)
            if (e.object == object(id)) {
                const float x = e.rect.x + e.rect.width * 0.5f, y = e.rect.y + e.rect.height * 0.5f;
                pointer.press(laid, x, y);
                pointer.release(ui(), x, y);
                return;
            }
        ADD_FAILURE() << "no element for " << id;
    }

    GameOptions options;
    std::unique_ptr<Game> game;
    UiPointer pointer;
    UiFocus focus;
};

// Back from a level through Next: only the level selection (and the Back button over it) takes
// a click or the keyboard's focus; the main menu's buttons are not reachable under it.
TEST(MenuKeys, AfterNextOnlyTheLevelSelectionTakesClicksAndFocus) {
    ShippedMenu menu(true);
    EXPECT_TRUE(menu.on("levels"));
    EXPECT_FALSE(menu.on("mainmenu"));
    const std::vector<UiElement> laid = menu.ui();
    // Every point of the screen: whatever button a click there reaches belongs to the level
    // selection or is Back.
    for (float x = 5; x < 1280; x += 30)
        for (float y = 5; y < 720; y += 30) {
            const UiHit hit = hitTest(laid, x, y);
            if (!hit.button) continue;
            const GameObject& o = hit.button->gameObject();
            EXPECT_TRUE(menu.under(o, "levels") || menu.under(o, "back")) << o.name() << " at " << x << ", " << y;
        }
    // The keys walk the level selection and nothing else.
    for (UiFocus::Direction d : {UiFocus::Direction::Down, UiFocus::Direction::Down, UiFocus::Direction::Right,
                                 UiFocus::Direction::Up, UiFocus::Direction::Up, UiFocus::Direction::Left,
                                 UiFocus::Direction::Down, UiFocus::Direction::Right, UiFocus::Direction::Right}) {
        menu.focus.move(menu.ui(), d);
        const Button* b = menu.focus.focusedButton();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(menu.under(b->gameObject(), "levels") || menu.under(b->gameObject(), "back")) << b->gameObject().name();
    }
}

// "Not enough cash" takes every click and key until its OK closes it: Back and the arrows under
// it are not reached, Escape and Enter press OK, and the shop is still there afterwards.
TEST(MenuKeys, NotEnoughCashIsModalUntilClosed) {
    ShippedMenu menu(false, 100);
    menu.button("play")->click();
    menu.frames(1);
    menu.button("rightarrow")->click();
    menu.button("buy")->click();
    ASSERT_TRUE(menu.on("nocash"));
    const int backs = menu.button("back")->clickCount();
    const int arrows = menu.button("leftarrow")->clickCount();
    menu.clickAt("back");
    menu.clickAt("leftarrow");
    menu.frames(1);
    EXPECT_EQ(menu.button("back")->clickCount(), backs);
    EXPECT_EQ(menu.button("leftarrow")->clickCount(), arrows);
    EXPECT_TRUE(menu.on("nocash"));
    EXPECT_TRUE(menu.on("shop"));
    for (UiFocus::Direction d : {UiFocus::Direction::Left, UiFocus::Direction::Up, UiFocus::Direction::Right,
                                 UiFocus::Direction::Down}) {
        menu.focus.move(menu.ui(), d);
        ASSERT_NE(menu.focus.focusedButton(), nullptr);
        EXPECT_EQ(menu.focus.focusedButton(), menu.button("nocashok"));
    }
    EXPECT_TRUE(menu.focus.cancel(menu.ui()));  // Escape: the dialog's OK, not Back
    menu.frames(1);
    EXPECT_FALSE(menu.on("nocash"));
    EXPECT_TRUE(menu.on("shop"));
    EXPECT_FALSE(menu.on("mainmenu"));

    // Again, and OK by the mouse.
    menu.button("buy")->click();
    ASSERT_TRUE(menu.on("nocash"));
    menu.clickAt("nocashok");
    EXPECT_FALSE(menu.on("nocash"));
    EXPECT_TRUE(menu.on("shop"));
}

// Settings opens over the focused Settings button: the focus leaves the dimmed button behind the
// panel, and the next key starts on the panel.
TEST(MenuKeys, APanelOpenedOverTheFocusTakesItAway) {
    ShippedMenu menu(false);
    menu.focus.move(menu.ui(), UiFocus::Direction::Down);
    while (menu.focus.focusedButton() != menu.button("settingsbutton") && menu.focus.move(menu.ui(), UiFocus::Direction::Down)) {
    }
    ASSERT_EQ(menu.focus.focusedButton(), menu.button("settingsbutton"));
    EXPECT_TRUE(menu.focus.submit(menu.ui()));
    ASSERT_TRUE(menu.on("settings"));
    menu.focus.dropUnreachable(menu.ui());
    EXPECT_EQ(menu.focus.focusedButton(), nullptr);
    EXPECT_EQ(menu.focus.focusedSlider(), nullptr);
    menu.focus.move(menu.ui(), UiFocus::Direction::Down);
    const Component* now = menu.focus.focusedButton() ? static_cast<const Component*>(menu.focus.focusedButton())
                                                      : menu.focus.focusedSlider();
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(menu.under(now->gameObject(), "settings")) << now->gameObject().name();
}

}  // namespace
}  // namespace mb
