// The combat HUD, the score keeper, the death hooks that report to it and the player's manager.
#include "CombatFixture.h"
#include "KitSupport.h"

#include "combat/EnemyOnDead.h"
#include "combat/GameManager.h"
#include "combat/GameUI.h"
#include "combat/PlayerManager.h"
#include "combat/PlayerOnDead.h"
#include "kit/FlightIndicator.h"
#include "kit/FlightView.h"
#include "kit/PlayerController.h"
#include "platform/Camera.h"
#include "platform/Text.h"

namespace mb::test {
namespace {

// Records the scenes asked for; builds nothing.
class NamedScenes : public SceneSource {
public:
    // In the order of the builds, so a test can check both which scene was loaded and that nothing
    // else was.
    std::vector<std::string> built;
    // Accepts every name and leaves the error string alone, so a load never fails here.
    bool prepare(const std::string&, std::string&) override { return true; }
    void build(World&, const std::string& name) override { built.push_back(name); }
};

class Hud : public CombatTest {
protected:
    // These are null until build() runs. The tests that make their own objects, such as the
    // cockpit camera ones, must not use them.
    GameManager* game = nullptr;
    GameUI* ui = nullptr;
    WeaponController* weapons = nullptr;
    PlayerController* player = nullptr;
    Text *killed = nullptr, *reloading = nullptr, *ammo = nullptr;
    std::vector<GameObject*> icons;

    // Builds a score keeper, a robot with its launchers as children, and a HUD wired to its texts
    // and icons. WeaponLists is not filled here, yet the tests fire and switch weapons: the
    // controller gathers the launchers below it.
    void build(int launchers = 4) {
        World::BuildScope scope(world);
        game = &world.createObject("Score").addComponent<GameManager>();
        GameObject& robot = world.createObject("Robot");
        for (int k = 0; k < launchers; ++k) {
            WeaponLauncher& l = world.createObject("Gun" + std::to_string(k), &robot).addComponent<WeaponLauncher>();
            // Five rounds with no delay between shots let a test empty the launcher with five
            // fire() calls in a single frame. The 1 s reload makes elapsed seconds and reload
            // progress the same number.
            l.AmmoMax = 5;
            l.Ammo = 5;
            l.ReloadTime = 1.0f;
            l.FireRate = 0.0f;
        }
        weapons = &robot.addComponent<WeaponController>();
        player = &robot.addComponent<PlayerController>();
        GameObject& hud = world.createObject("Hud");
        hud.addComponent<AudioSource>();
        ui = &hud.addComponent<GameUI>();
        killed = &world.createObject("Killed", &hud).addComponent<Text>();
        reloading = &world.createObject("Reloading", &hud).addComponent<Text>();
        ammo = &world.createObject("Ammo", &hud).addComponent<Text>();
        ui->killedtext = killed;
        ui->Reloadingtext = reloading;
        ui->ammotext = ammo;
        ui->totalenemies = 10;
        ui->buttonsound = std::make_shared<AudioClip>("click");
        ui->Logo = std::make_shared<Texture>("logo", 256, 128);
        // There are four icons however many launchers are asked for. Only icon 0 starts shown, to
        // match weapon 0 in hand.
        for (int k = 0; k < 4; ++k) {
            GameObject& icon = world.createObject("Icon" + std::to_string(k), &hud);
            icon.setActive(k == 0);
            icons.push_back(&icon);
            ui->weaponicons.push_back(&icon);
        }
    }
};

// Each AddScore call is one kill, whatever its points. The eleventh still counts in the score
// keeper (11 x 50 = 550), only the line on screen stops at the total.
TEST_F(Hud, TheKillCountShowsUpToTheTotalAndThenStays) {
    build();
    frames(1);
    EXPECT_EQ(killed->text(), "0/10");
    for (int k = 0; k < 10; ++k) game->AddScore(50);
    frames(1);
    EXPECT_EQ(killed->text(), "10/10");
    game->AddScore(50);
    frames(1);
    EXPECT_EQ(killed->text(), "10/10");
    EXPECT_EQ(game->Killed, 11);
    EXPECT_EQ(game->Score, 550);
}

TEST_F(Hud, AmmunitionThenReloadProgressShownUntilNinetySevenPercent) {
    build();
    frames(1);
    EXPECT_EQ(ammo->text(), "5");
    EXPECT_TRUE(ammo->enabled());
    for (int k = 0; k < 5; ++k) weapons->fire();
    // Frames of chosen length land just below the limit: 3 x 0.323 = 0.969, shown as 96 because
    // the percentage is cut off and not rounded.
    world.frame(0.323f);
    world.frame(0.323f);
    world.frame(0.323f);  // 0.969 of the 1 s reload
    EXPECT_TRUE(reloading->enabled());
    EXPECT_EQ(reloading->text(), "Reloading 96%");
    world.frame(0.006f);  // 97.5 %
    // At 0.969 + 0.006 = 0.975 the text is still rewritten to 97 but the line is already hidden,
    // so text and visibility have to be checked separately.
    EXPECT_FALSE(reloading->enabled());
    EXPECT_EQ(reloading->text(), "Reloading 97%");
    // Three ordinary frames add 0.05 s, which takes the reload past its full second.
    frames(3);  // loaded again
    EXPECT_EQ(ammo->text(), "5");
    EXPECT_FALSE(reloading->enabled());
}

TEST_F(Hud, InfiniteAmmunitionNeverShowsTheCountOrTheReload) {
    build();
    // The test asserts that the line is never switched on, so it must start switched off.
    reloading->setEnabled(false);  // as the scene data starts it
    // The counted launchers are dropped from the list, which leaves the endless one as the weapon
    // in hand.
    weapons->WeaponLists.clear();
    WeaponLauncher& gun = weapons->gameObject().addComponent<WeaponLauncher>();
    gun.InfinityAmmo = true;
    weapons->WeaponLists.push_back(&gun);
    frames(1);
    EXPECT_FALSE(ammo->enabled());
    // Checked after each shot, so a line that flashes up for a single frame would be caught too.
    for (int k = 0; k < 20; ++k) {
        weapons->fire();
        frames(1);
        EXPECT_FALSE(ammo->enabled());
        EXPECT_FALSE(reloading->enabled());
    }
}

// A launcher that gets infinite ammunition while it reloads: the reload line goes, the count
// stays as it was (the branch only hides the line it handles).
TEST_F(Hud, InfiniteAmmunitionWhileReloadingHidesTheReloadLineOnly) {
    build();
    frames(1);
    WeaponLauncher* gun = weapons->currentLauncher();
    ASSERT_NE(gun, nullptr);
    for (int k = 0; k < 5; ++k) {
        weapons->fire();
        frames(1);
    }
    ASSERT_TRUE(gun->reloading());
    frames(6);  // 10 % into the reload
    EXPECT_TRUE(reloading->enabled());
    // Finding the text at position 0 means it starts with "Reloading ". The percentage is left
    // open because it depends on the frame in which the reload began.
    EXPECT_EQ(reloading->text().rfind("Reloading ", 0), 0u);
    // The count is switched on by hand and its text kept, so that hiding or rewriting it in the
    // endless branch would show up below.
    ammo->setEnabled(true);
    const std::string count = ammo->text();
    gun->InfinityAmmo = true;
    frames(1);
    // The reload must still be running here, or the line could have gone simply because the
    // launcher was full again.
    ASSERT_TRUE(gun->reloading());
    EXPECT_FALSE(reloading->enabled());
    EXPECT_TRUE(ammo->enabled());
    EXPECT_EQ(ammo->text(), count);
}

// GameUI's `i` is the weapon index it waits for next. Once a frame it compares that with the
// weapon in hand, and only a match moves the icon, plays the click and advances `i`, going from 3
// back to 0. Switches made between two frames are seen only by where they end.
TEST_F(Hud, WeaponIconsFollowEachChangeWithAClickAndWrapFromThreeToZero) {
    build();
    frames(1);
    EXPECT_EQ(world.audio().countPlayed("click"), 0);
    weapons->SwitchWeapon();  // 0 -> 1
    frames(1);
    EXPECT_FALSE(icons[0]->activeSelf());
    EXPECT_TRUE(icons[1]->activeSelf());
    EXPECT_EQ(world.audio().countPlayed("click"), 1);
    weapons->SwitchWeapon();
    weapons->SwitchWeapon();
    frames(1);  // the HUD waited for 2 and sees 3: nothing changes
    EXPECT_TRUE(icons[1]->activeSelf());
    // Going round to 2 brings the controller back to the index the HUD is still waiting for, and
    // from there the two run in step again.
    weapons->SwitchWeapon();  // 0
    weapons->SwitchWeapon();  // 1
    weapons->SwitchWeapon();  // 2
    frames(1);
    EXPECT_TRUE(icons[2]->activeSelf());
    weapons->SwitchWeapon();  // 3
    frames(1);
    weapons->SwitchWeapon();  // 0
    frames(1);
    EXPECT_FALSE(icons[3]->activeSelf());
    EXPECT_TRUE(icons[0]->activeSelf());
    EXPECT_EQ(ui->i, 1);
    // One click for each match, 1, 2, 3 and 0. The frame that saw weapon 3 too early made no
    // sound.
    EXPECT_EQ(world.audio().countPlayed("click"), 4);
}

// Pausing sets the time scale to 0 and switches the player's controls off, and frames must go on
// being handled in that state or no button could end it. Both ways out have to bring the time
// scale back to 1.
TEST_F(Hud, ThePauseScreenStopsTimeAtTheExpectedRectanglesAndMainMenuReachesTheMenu) {
    NamedScenes scenes;
    world.setSceneSource(&scenes);
    world.setBuildList({"mainmenu", "gameplay"});
    build();
    world.gui().setScreenSize(1280, 720);
    ui->Mode = GameUI::kPaused;
    frames(1);
    EXPECT_EQ(world.time().timeScale(), 0.0f);
    EXPECT_FALSE(player->Active);
    const std::vector<Gui::Call>& calls = world.gui().calls();
    // The checks below go by drawing order: title, logo, Resume, Main menu. ASSERT stops the test
    // if the count differs, before anything is indexed.
    ASSERT_EQ(calls.size(), 4u);
    auto rect = [](const Gui::Call& c) {
        return std::vector<float>{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
    };
    EXPECT_EQ(calls[0].text, "Pause");
    // Everything is placed from the screen centre, here (640, 360). The title takes the full width
    // 10 below it; the 256 wide logo starts at 640 - 128 = 512 and 150 above it; the 300 wide
    // buttons start at 640 - 150 = 490, at 50 and 100 below it.
    EXPECT_EQ(rect(calls[0]), (std::vector<float>{0, 370, 1280, 30}));
    EXPECT_EQ(rect(calls[1]), (std::vector<float>{512, 210, 256, 128}));
    EXPECT_EQ(calls[2].text, "Resume");
    EXPECT_EQ(rect(calls[2]), (std::vector<float>{490, 410, 300, 40}));
    EXPECT_EQ(calls[3].text, "Main menu");
    EXPECT_EQ(rect(calls[3]), (std::vector<float>{490, 460, 300, 40}));

    world.gui().clickButton("Resume");
    frames(2);
    EXPECT_EQ(ui->Mode, GameUI::kPlaying);
    EXPECT_EQ(world.time().timeScale(), 1.0f);
    EXPECT_TRUE(player->Active);

    ui->Mode = GameUI::kPaused;
    frames(1);
    world.gui().clickButton("Main menu");
    frames(2);
    // A single build also shows that Resume loaded no scene.
    ASSERT_EQ(scenes.built.size(), 1u);
    EXPECT_EQ(scenes.built[0], "mainmenu");
    // Time is a setting of the world, so without this reset the menu would come up frozen.
    EXPECT_EQ(world.time().timeScale(), 1.0f);
}

// The skin is scene data like the other fields: set through the registry, the pause screen's
// buttons draw with its button style.
TEST_F(Hud, TheSkinComesFromTheSceneDataAndStylesThePauseScreen) {
    build();
    GuiSkinAsset& asset = world.createObject("Skin").addComponent<GuiSkinAsset>();
    asset.buttonFontSize = 26;
    asset.buttonColor = Color{1, 0.8f, 0.2f, 1};
    const FieldInfo* field = TypeRegistry::global().find("GameUI")->field("skin");
    ASSERT_NE(field, nullptr);
    // The registry passes a reference to a plain Component; the next check shows that it arrives
    // in the field as the skin itself.
    field->set(*ui, FieldValue(Ref<Component>(&asset)));
    EXPECT_EQ(ui->skin.get(), &asset);
    ui->Mode = GameUI::kPaused;
    frames(1);
    const std::vector<Gui::Call>& calls = world.gui().calls();
    ASSERT_EQ(calls.size(), 4u);
    // Call 2 is the Resume button, the first one drawn with the button style.
    EXPECT_EQ(calls[2].style.fontSize, 26);
    EXPECT_FLOAT_EQ(calls[2].style.textColor.g, 0.8f);
}

// 3000 is the player's whole starting health, so one hit brings it to exactly 0. The death hook
// then puts the HUD in game over mode within the same call, with no frame in between.
TEST_F(Hud, GameOverFreezesTheHud) {
    build();
    GameObject& robot = weapons->gameObject();
    robot.setTag("Player");
    DamageManager& hp = robot.addComponent<DamageManager>();
    robot.addComponent<PlayerOnDead>();
    frames(1);
    hp.ApplyDamage(3000, nullptr);
    EXPECT_EQ(ui->Mode, GameUI::kGameOver);
    // The score keeper still takes the kill, but the HUD no longer passes it on: the text stays at
    // "0/10".
    game->AddScore(10);
    const int changes = killed->changeCount();
    frames(3);
    EXPECT_EQ(killed->changeCount(), changes);
    EXPECT_EQ(killed->text(), "0/10");
}

// What decides is the object given to ApplyDamage as the killer. The robot that carries the
// PlayerManager earns the 70 points and the kill, the stranger earns neither.
TEST_F(Hud, AnEnemyScoresOnlyWhenThePlayersShooterKilledIt) {
    build();
    weapons->gameObject().addComponent<PlayerManager>();
    GameObject& stranger = world.createObject("Stranger");
    DamageManager& a = health("TankA", "enemy", 10);
    a.gameObject().addComponent<EnemyOnDead>().ScoreValue = 70;
    DamageManager& b = health("TankB", "enemy", 10);
    b.gameObject().addComponent<EnemyOnDead>().ScoreValue = 30;
    frames(1);
    a.ApplyDamage(10, &weapons->gameObject());
    b.ApplyDamage(10, &stranger);
    EXPECT_EQ(game->Score, 70);
    EXPECT_EQ(game->Killed, 1);
    EXPECT_EQ(lm->remaintargets, 8);  // both count as targets
}

// The view starts with its own chase camera and the cockpit cameras are added behind it, so the
// order in the list is the order in which NextCamera steps through them.
TEST_F(Hud, ThePlayerManagerHandsEveryPresentCockpitCameraToTheView) {
    FlightView* view = nullptr;
    PlayerManager* manager = nullptr;
    GameObject *chase = nullptr, *front = nullptr, *back = nullptr;
    {
        World::BuildScope scope(world);
        GameObject& v = world.createObject("View");
        view = &v.addComponent<FlightView>();
        chase = &world.createObject("Chase", &v);
        view->Cameras.push_back(chase);
        GameObject& plane = world.createObject("Plane");
        front = &world.createObject("Front", &plane);
        GameObject& gap = world.createObject("Gap", &plane);
        back = &world.createObject("Back", &plane);
        FlightIndicator& indicator = plane.addComponent<FlightIndicator>();
        indicator.CockpitCameras = {&front->addComponent<Camera>(), &gap.addComponent<Camera>(),
                                    &back->addComponent<Camera>()};
        plane.addComponent<PlayerController>();
        manager = &plane.addComponent<PlayerManager>();
        // Destroyed after it was listed, which leaves a dead reference in the middle of
        // CockpitCameras.
        world.destroyImmediate(gap);
    }
    // Read before any frame runs: the manager has found its neighbours on the same object by the
    // time the build scope closes.
    EXPECT_EQ(manager->Indicate.get(), manager->gameObject().getComponent<FlightIndicator>());
    EXPECT_EQ(manager->PlayerControl.get(), manager->gameObject().getComponent<PlayerController>());
    frames(1);
    // One chase camera and two of the three cockpit cameras. The gap is left out and not kept as
    // an empty slot, so Back moves up to index 2.
    ASSERT_EQ(view->Cameras.size(), 3u);
    EXPECT_EQ(view->Cameras[1].get(), front);
    EXPECT_EQ(view->Cameras[2].get(), back);
    EXPECT_TRUE(chase->activeSelf());
    EXPECT_FALSE(front->activeSelf());
    // One step shows the next camera and hides the one before, so just one of the two is on.
    view->NextCamera();
    EXPECT_TRUE(front->activeSelf());
    EXPECT_FALSE(chase->activeSelf());
}

// The view has no camera of its own here, so any entry in its list could only have come from the
// manager.
TEST_F(Hud, AnEmptyCockpitListAddsNothing) {
    FlightView* view = nullptr;
    {
        World::BuildScope scope(world);
        view = &world.createObject("View").addComponent<FlightView>();
        GameObject& plane = world.createObject("Plane");
        plane.addComponent<FlightIndicator>();
        plane.addComponent<PlayerManager>();
    }
    frames(1);
    EXPECT_TRUE(view->Cameras.empty());
}

}  // namespace
}  // namespace mb::test

#include "combat/VariantArms.h"
#include "level/StoredKeys.h"

namespace mb::test {
namespace {

// The stats are percentages picked by the stored variant. Damage and range are multiplied, spread
// is divided by the stability: variant 2 gives 40 x 1.5 = 60, 150 x 1.25 = 187.5 and 2 / 2 = 1.
// Variant 0 is 100 % throughout, and variant 7 lies outside the three entries, so the weapon keeps
// its values.
TEST_F(Hud, TheChosenVariantScalesTheWeaponsAndABadVariantKeepsThem) {
    struct Case {
        std::int32_t variant;
        std::int32_t damage;
        float range, spread;
    };
    for (const Case c : {Case{0, 40, 150.0f, 2.0f}, Case{2, 60, 187.5f, 1.0f}, Case{7, 40, 150.0f, 2.0f}}) {
        SCOPED_TRACE(c.variant);
        // Stored before the objects are built, because VariantArms takes its choice from the
        // preferences when it starts.
        keys::Gun.write(world.prefs(), c.variant);
        WeaponLauncher* gun = nullptr;
        {
            World::BuildScope scope(world);
            GameObject& o = world.createObject("Arms");
            gun = &world.createObject("Gun", &o).addComponent<WeaponLauncher>();
            gun->Damage = 40;
            gun->Range = 150.0f;
            gun->Spread = 2.0f;
            o.addComponent<WeaponController>();
            VariantArms& arms = o.addComponent<VariantArms>();
            arms.Damage = {100, 125, 150};
            arms.Range = {100, 110, 125};
            arms.Stability = {100, 150, 200};
        }
        // The scaled values must be in place after one frame. Each pass builds a new gun, so no
        // scaling is applied on top of an earlier one.
        frames(1);
        EXPECT_EQ(gun->Damage, c.damage);
        EXPECT_FLOAT_EQ(gun->Range, c.range);
        EXPECT_FLOAT_EQ(gun->Spread, c.spread);
    }
    EXPECT_TRUE(world.log().contains("no positive stats for variant 7"));
}

}  // namespace
}  // namespace mb::test
