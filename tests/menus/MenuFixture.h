/*
 * Gives the menu tests a running World whose scenes are assembled in code instead of being loaded
 * from assets. MenuTest registers the component types and hands the World a MenuSource; a load of
 * "mainmenu" then passes through it to MenuScene::build(), which creates the objects, links the
 * components and keeps references that tests reach through s(). MenuData is read during that
 * build, so a test changes it before load(), and a later change counts from the next load.
 * Preferences belong to the World, not the scene, so they carry over from one load to the next.
 * Tests advance game time with frames() and seconds().
 */
#pragma once
// A small menu scene built in code: the main menu with all its panels, the variant shop with
// three variants, the level selection with twelve buttons, the settings with their sliders, and
// the rating prompt. The scene source builds it as "mainmenu" and a bare "gameplay".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/LevelTypes.h"
#include "level/StoredKeys.h"
#include "menus/MainMenu.h"
#include "menus/MenuTypes.h"
#include "menus/gunselection.h"
#include "menus/levelselection.h"
#include "menus/settingscript.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/PlatformTypes.h"
#include "platform/ScaleTweener.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb::test {

struct MenuData {
    int levelCount = 12;
    std::vector<std::string> statements;  // per level; "Statement k" when empty
    // One price per variant, so the list should keep three entries to match the variants build()
    // creates. A price of 0 means owned, which leaves variant 0 free from the start.
    std::vector<std::int32_t> prices{0, 1500, 3000};
    bool privacyShown = true;             // the notice is active in the scene data
};

// References into the scene built last. build() resets the whole struct first, because the vectors
// are filled with push_back: without the reset a second load would leave six entries in `guns`,
// three of them from the scene before.
struct MenuScene {
    Ref<GameObject> menuObject, settingp, quitp, mainmenu, gunpanel, levelpanel, lvlselectitle, upgradebar,
        selectionbar, back, exit, loadingpanel, sobj, privacy, sfx, buy, nocash, content, list, modes, othermode;
    std::vector<Ref<GameObject>> levelButtons, guns;
    std::vector<Ref<Slider>> specs;
    Ref<Text> cash, missiontext, missionhead, guntext, guncost;
    Ref<MainMenu> menu;
    Ref<levelselection> levels;
    Ref<gunselection> shop;
    Ref<Camera> camera;
    // Each reset makes new clip objects, so tests count played sounds by the clip's name and not
    // by its pointer.
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("click");
    std::shared_ptr<AudioClip> typing = std::make_shared<AudioClip>("typing");

    void build(World& w, const MenuData& d);
};

// Sets the object's own active state only. Under an inactive parent an object made active still
// counts as off in MenuTest::on(), as `selectionbar` does until its panel is shown.
inline GameObject& node(World& w, const std::string& name, bool active, GameObject* parent = nullptr) {
    GameObject& o = w.createObject(name, parent);
    o.setActive(active);
    return o;
}

inline Ref<Text> textOn(World& w, const std::string& name, GameObject* parent) {
    return &node(w, name, true, parent).addComponent<Text>();
}

inline void MenuScene::build(World& w, const MenuData& d) {
    // The scope lasts until build() returns, so it spans both the adding of components and the
    // assignments that link them afterwards.
    World::BuildScope scope(w);
    *this = MenuScene{};
    GameObject& canvas = node(w, "canvas", true);
    GameObject& m = node(w, "menu", true);
    menuObject = &m;
    camera = &m.addComponent<Camera>();
    m.addComponent<AudioSource>();

    settingp = &node(w, "settings", false, &canvas);
    quitp = &node(w, "quit", false, &canvas);
    mainmenu = &node(w, "mainmenu", false, &canvas);
    cash = textOn(w, "cash", mainmenu.get());
    back = &node(w, "back", true, &canvas);
    exit = &node(w, "exit", true, &canvas);
    loadingpanel = &node(w, "loading", false, &canvas);
    privacy = &node(w, "privacy", d.privacyShown, &canvas);
    sfx = &node(w, "sfx", false);
    // The turntable is made outside the canvas and starts off. The variants become its children,
    // so their own active state can change while they are not active in the hierarchy.
    sobj = &node(w, "turntable", false);

    // The shop.
    GameObject& gp = node(w, "gunselection", false, &canvas);
    gunpanel = &gp;
    selectionbar = &node(w, "selectionbar", true, &gp);
    upgradebar = &node(w, "upgradebar", false, &gp);
    buy = &node(w, "buy", true, &gp);
    nocash = &node(w, "nocash", false, &gp);
    guntext = textOn(w, "gunname", &gp);
    guncost = textOn(w, "guncost", &gp);
    gp.addComponent<AudioSource>();
    gunselection& g = gp.addComponent<gunselection>();
    // One index serves two unrelated lists of three: guns[k] is a variant, but specs[k] is the
    // slider of a statistic, in the order damage, range, stability. Variant 0 therefore shows 40,
    // 30 and 80.
    for (int k = 0; k < 3; ++k) {
        guns.push_back(&node(w, "variant" + std::to_string(k), false, sobj.get()));
        Slider& s = node(w, "stat" + std::to_string(k), true, &gp).addComponent<Slider>();
        s.maxValue = 100.0f;
        specs.push_back(&s);
    }
    g.Guns = guns;
    g.specs = specs;
    g.Damage = {40, 70, 90};
    g.Range = {30, 60, 85};
    g.Stability = {80, 55, 65};
    // These are the scene's prices. The shop stores them in the preferences on the first run and
    // works from the stored ones afterwards.
    g.cost = d.prices;
    g.gunnames = {"Scout", "Brawler", "Titan"};
    g.guntext = guntext;
    g.guncost = guncost;
    g.buybutton = buy;
    g.nocash = nocash;
    g.buttonSound = click;
    shop = &g;

    // The level selection.
    GameObject& lp = node(w, "levelselection", false, &canvas);
    levelpanel = &lp;
    lvlselectitle = &node(w, "lvltitle", false, &canvas);
    // The list starts off and the modes start on, so the level buttons below are not active in the
    // hierarchy until the list is switched on.
    list = &node(w, "list", false, &lp);
    content = &node(w, "content", true, list.get());
    modes = &node(w, "modes", true, &lp);
    othermode = &node(w, "othermode", true, modes.get());
    othermode->addComponent<Button>().interactable = false;
    missiontext = textOn(w, "missiontext", &lp);
    missionhead = textOn(w, "missionhead", &lp);
    lp.addComponent<AudioSource>();
    levelselection& l = lp.addComponent<levelselection>();
    // The index counts from 0 while object names and statements count from 1: k = 2 gives
    // "level3", position -200 and "Statement 3". The three lists must stay the same length, one
    // entry per level.
    for (int k = 0; k < d.levelCount; ++k) {
        GameObject& b = node(w, "level" + std::to_string(k + 1), true, content.get());
        b.addComponent<Button>();
        b.addComponent<ScaleTweener>();
        node(w, "label", true, &b);
        node(w, "lock", true, &b);
        levelButtons.push_back(&b);
        l.lvlpos.push_back(-100.0f * static_cast<float>(k));
        // The fallback works per level, not only for an empty list: with two statements given,
        // level 3 gets "Statement 3". An empty string that is given stays empty.
        l.headstatements.push_back(static_cast<std::size_t>(k) < d.statements.size()
                                       ? d.statements[static_cast<std::size_t>(k)]
                                       : "Statement " + std::to_string(k + 1));
    }
    l.levels = levelButtons;
    l.buttonSound = click;
    l.typingsound = typing;
    l.missiontext = missiontext;
    l.missionhead = missionhead;
    l.contentarea = content;
    l.lvlselection = list;
    l.seasonselection = modes;
    l.othermode = othermode;
    levels = &l;

    // Added last, when every panel it links to exists, although its object was created near the
    // start.
    MainMenu& mm = m.addComponent<MainMenu>();
    mm.settingp = settingp;
    mm.quitp = quitp;
    mm.mainmenu = mainmenu;
    mm.gunselection = gunpanel;
    mm.levelselection = levelpanel;
    mm.lvlselectitle = lvlselectitle;
    mm.upgradebar = upgradebar;
    mm.selectionbar = selectionbar;
    mm.back = back;
    mm.exit = exit;
    mm.loadingpanel = loadingpanel;
    mm.sobj = sobj;
    mm.PrivacyPanel = privacy;
    mm.MainMenuSFX = sfx;
    mm.buttonSound = click;
    mm.cashtext = cash;
    menu = &mm;
}

class MenuSource final : public SceneSource {
public:
    MenuData data;
    MenuScene scene;
    // Counts builds of the play scene, so a test can tell that a load happened and that it
    // happened once.
    int playLoads = 0;

    // Only two names are accepted, which is why build() can treat any name other than "mainmenu"
    // as the play scene.
    bool prepare(const std::string& name, std::string& error) override {
        if (name == "gameplay" || name == "mainmenu") return true;
        error = "no such scene";
        return false;
    }
    void build(World& w, const std::string& name) override {
        if (name == "mainmenu") {
            scene.build(w, data);
        } else {
            ++playLoads;
            node(w, "play", true);
        }
    }
};

class MenuTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 64.0f;  // exact in binary, so game time adds up exactly

    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        registerLevelTypes(TypeRegistry::global());
        registerMenuTypes(TypeRegistry::global());
        // The flag is static and outlives the World, so it is cleared before and after each test
        // to keep one test from changing how the next one's menu opens.
        MainMenu::gameplayback = false;
        world.setBuildList({"mainmenu", "gameplay"});
        world.setSceneSource(&source);
    }
    void TearDown() override { MainMenu::gameplayback = false; }

    Preferences& prefs() { return world.prefs(); }
    MenuScene& s() { return source.scene; }
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    void load() { ASSERT_TRUE(world.loadSceneNow("mainmenu")); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kStep);
    }
    // Rounds to the nearest whole frame, so 0.08 s (5.12 frames) runs 5. The 64 has to match
    // kStep.
    void seconds(float secs) { frames(static_cast<int>(secs * 64.0f + 0.5f)); }
    int sounds(const std::string& clip) { return world.audio().countPlayed(clip); }

    // A link that is unset or whose object is destroyed counts as off, so tests can ask without
    // checking first.
    static bool on(const Ref<GameObject>& o) { return o.present() && o->activeInHierarchy(); }

    // Declared before `world`, so it is destroyed after it: the World holds a pointer to this
    // source.
    MenuSource source;
    World world;
};

}  // namespace mb::test
