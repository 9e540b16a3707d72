// The shipped scenes wired as the levels and menus rely on them: the menu scene, and the play
// scene with each level picked. What a level's components need from the rest of the scene (the
// score keeper and HUD for a fight, the views for a flight, the results and the timer for every
// level) must be there and linked; every link the data sets must reach a live object, and every
// button's call a component that has the operation. A component that exists only in a test scene
// is caught here.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/RegisterTypes.h"
#include "combat/DamageManager.h"
#include "combat/GameManager.h"
#include "combat/GameUI.h"
#include "combat/PlayerManager.h"
#include "data/SceneLibrary.h"
#include "kit/FlightIndicator.h"
#include "kit/FlightView.h"
#include "kit/PlayerController.h"
#include "kit/WeaponController.h"
#include "level/StoredKeys.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "level/missions.h"
#include "level/mygamemanager.h"
#include "menus/MainMenu.h"
#include "menus/PurchaseConfirmation.h"
#include "menus/gunselection.h"
#include "menus/levelselection.h"
#include "menus/settingscript.h"
#include "platform/Assets.h"
#include "platform/Button.h"
#include "platform/FlightController.h"
#include "platform/Slider.h"
#include "platform/World.h"

namespace mb::test {
namespace {

class Wiring : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();
        TimeController::starttimer = false;
        levelmanager::instance.reset();
        MainMenu::gameplayback = false;
        library = std::make_unique<SceneLibrary>(MB_ASSET_DIR, assets);
        world.setBuildList(library->buildList());
        world.setSceneSource(library.get());
    }
    void TearDown() override {
        world.unloadAll();
        levelmanager::instance.reset();
    }

    // Every link field that the scene data set reaches a live object, on every component.
    void linksReachLiveObjects() {
        world.forEachObject([&](GameObject& o) {
            o.forEachComponent([&](Component& c) {
                for (const FieldInfo* f : c.typeInfo().allFields()) checkLink(o, c, *f, f->get(c));
            });
        });
    }
    void checkLink(GameObject& o, Component& c, const FieldInfo& f, const FieldValue& v) {
        const std::string where = o.name() + " " + c.typeInfo().name + "." + f.name;
        if (const auto* r = std::get_if<Ref<GameObject>>(&v.value)) {
            EXPECT_TRUE(!r->isSet() || r->present()) << where << ": a link to a destroyed object";
        } else if (const auto* rc = std::get_if<Ref<Component>>(&v.value)) {
            EXPECT_TRUE(!rc->isSet() || rc->present()) << where << ": a link to a destroyed component";
        } else if (const auto* list = std::get_if<FieldValue::List>(&v.value)) {
            for (const FieldValue& item : *list) checkLink(o, c, f, item);
        }
    }
    // Every button's and slider's call reaches a component with that operation.
    void bindingsReachTheirOperations() {
        auto check = [&](const GameObject& from, const std::vector<Binding>& calls) {
            for (const Binding& b : calls) {
                const std::string what = from.name() + " -> " + b.type + "." + b.operation;
                ASSERT_TRUE(b.target.present()) << what << ": no target";
                const TypeInfo* type = TypeRegistry::global().find(b.type);
                ASSERT_NE(type, nullptr) << what;
                EXPECT_NE(type->operation(b.operation), nullptr) << what;
                bool has = false;
                b.target->forEachComponent([&](const Component& c) { has = has || c.typeInfo().isA(*type); });
                EXPECT_TRUE(has) << what << ": the target has no " << b.type;
            }
        };
        world.forEachObject([&](GameObject& o) {
            if (const Button* b = o.getComponent<Button>()) check(o, b->onClick);
            if (const Slider* s = o.getComponent<Slider>()) check(o, s->onValueChanged);
        });
    }
    template <class T>
    T* first() {
        T* found = nullptr;
        world.forEachObject([&](GameObject& o) {
            if (!found) found = o.getComponent<T>();
        });
        return found;
    }
    // Whether any component of the object or below it is a T.
    template <class T>
    static bool holds(GameObject& o, std::function<bool(T&)> also = nullptr) {
        for (T* c : o.getComponentsInChildren<T>(true))
            if (!also || also(*c)) return true;
        return false;
    }

    Assets assets;
    std::unique_ptr<SceneLibrary> library;
    World world;
};

TEST_F(Wiring, TheMenuSceneHasEveryPanelAndComponentItsButtonsReach) {
    keys::PP.write(world.prefs(), 1);
    ASSERT_TRUE(world.loadSceneNow("mainmenu"));
    world.frame(1.0f / 60);
    MainMenu* menu = first<MainMenu>();
    ASSERT_NE(menu, nullptr);
    const std::pair<const char*, const Ref<GameObject>*> panels[] = {
        {"settingp", &menu->settingp},         {"quitp", &menu->quitp},
        {"mainmenu", &menu->mainmenu},         {"gunselection", &menu->gunselection},
        {"levelselection", &menu->levelselection}, {"lvlselectitle", &menu->lvlselectitle},
        {"upgradebar", &menu->upgradebar},     {"selectionbar", &menu->selectionbar},
        {"back", &menu->back},                 {"exit", &menu->exit},
        {"loadingpanel", &menu->loadingpanel}, {"sobj", &menu->sobj},
        {"PrivacyPanel", &menu->PrivacyPanel}, {"MainMenuSFX", &menu->MainMenuSFX}};
    for (const auto& [name, link] : panels) EXPECT_TRUE(link->present()) << "MainMenu." << name;
    EXPECT_TRUE(menu->cashtext.present());
    EXPECT_TRUE(menu->buttonSound);
    // The panels carry the components that run when they show.
    ASSERT_TRUE(menu->gunselection.present());
    gunselection* shop = menu->gunselection->getComponent<gunselection>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Guns.size(), 3u);  // the play scene dresses variants 0 to 2
    EXPECT_TRUE(shop->nocash.present());
    EXPECT_TRUE(shop->confirmation.present());
    levelselection* levels = menu->levelselection->getComponent<levelselection>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(static_cast<int>(levels->levels.size()), library->levelCount());
    EXPECT_GE(static_cast<int>(levels->headstatements.size()), library->levelCount());
    EXPECT_GE(static_cast<int>(levels->lvlpos.size()), library->levelCount());
    settingscript* settings = first<settingscript>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->Musicslider.present() && settings->Soundslider.present() && settings->QualitySlider.present());
    linksReachLiveObjects();
    bindingsReachTheirOperations();
}

TEST_F(Wiring, EveryLevelOfThePlaySceneFindsWhatItReliesOn) {
    keys::unlockedlevels.write(world.prefs(), library->levelCount());
    for (int level = 1; level <= library->levelCount(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        keys::selectedlevel.write(world.prefs(), level);
        ASSERT_TRUE(world.loadSceneNow("gameplay"));
        world.frame(1.0f / 60);
        levelmanager* lm = levelmanager::instance.get();
        ASSERT_NE(lm, nullptr);
        GameObject* mission = lm->levels[static_cast<std::size_t>(level - 1)].get();
        ASSERT_NE(mission, nullptr);
        ASSERT_TRUE(mission->activeInHierarchy());

        // Every level: the results, the clock and the briefing, the player's health and its bar.
        EXPECT_NE(lm->gameObject().getComponent<mygamemanager>(), nullptr);
        EXPECT_NE(first<TimeController>(), nullptr);
        EXPECT_NE(first<missions>(), nullptr);
        GameObject* robot = lm->players[0].get();
        ASSERT_NE(robot, nullptr);
        DamageManager* health = robot->getComponent<DamageManager>();
        ASSERT_NE(health, nullptr);
        EXPECT_TRUE(health->healthbar.present());

        // A fight: the enemies' deaths score with the score keeper, the HUD counts them, and the
        // robot's weapons name it as the killer (its PlayerManager).
        const bool fight = holds<DamageManager>(*mission, [](DamageManager& d) {
            return !d.gameObject().compareTag("Player") && !d.gameObject().compareTag("traffic");
        });
        if (fight) {
            EXPECT_NE(first<GameManager>(), nullptr) << "enemies, but no GameManager";
            GameUI* hud = first<GameUI>();
            ASSERT_NE(hud, nullptr) << "enemies, but no combat HUD";
            EXPECT_TRUE(hud->killedtext.present() && hud->ammotext.present() && hud->Reloadingtext.present());
            EXPECT_EQ(hud->weaponicons.size(), 4u);
            EXPECT_FALSE(robot->getComponentsInChildren<WeaponController>(true).empty());
            EXPECT_FALSE(robot->getComponentsInChildren<PlayerManager>(true).empty());
        }
        // A flight: the aircraft's views and the cockpit cameras they take.
        if (holds<FlightController>(*mission)) {
            EXPECT_NE(first<FlightView>(), nullptr) << "an aircraft, but no FlightView";
            EXPECT_TRUE(holds<FlightIndicator>(*mission));
        }
        linksReachLiveObjects();
        bindingsReachTheirOperations();
        EXPECT_EQ(world.log().errorCount(), 0u);
    }
}

}  // namespace
}  // namespace mb::test
