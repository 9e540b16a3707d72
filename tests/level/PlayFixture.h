#pragma once
// A small play scene built in code: three levels, the three forms with their controls and
// cameras, the four transition objects, the colour sets, the minimap, the labels and the panels,
// with the level manager, the results, the briefing and the timer on one object. The scene
// source builds it as "gameplay" and an empty menu as "mainmenu".

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/DamageManager.h"
#include "level/LevelTypes.h"
#include "level/StoredKeys.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "level/missions.h"
#include "level/mygamemanager.h"
#include "menus/MainMenu.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Material.h"
#include "platform/Minimap.h"
#include "platform/PlatformTypes.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb::test {

// What the scene data of the fixture holds; tests change it before loading.
struct PlayData {
    std::vector<std::int32_t> targets{3, 0, 2};
    std::vector<std::int32_t> allowances{90, 0, 180};
    std::vector<std::string> statements{"Destroy the enemy sentry!", "", "Park the truck, then the car."};
    std::vector<Vec3> startPositions{{1, 0, 2}, {10, 0, 5}, {-4, 1, 8}};
    std::vector<Vec3> startAngles{{0, 90, 0}, {0, 30, 0}, {0, 180, 0}};
    Vec3 managerPosition{100, 0, -50};
    Vec3 managerAngles{0, 45, 0};
    bool othersActive = true;  // the beast and car forms, controls and cameras start active
};

// The fixture's objects after a load (handles: they read as absent after the next load).
struct PlayScene {
    Ref<GameObject> manager, world, envTemplate, minimapObject, enemiesLabel;
    Ref<GameObject> successpanel, failpanel, pausedpanel, missionpanel, timeuppanel, gameplaycontrols;
    Ref<Text> enemies, timeTM, timetaken, briefing;
    std::vector<Ref<GameObject>> levels, players, controls, cameras, trans, markers;
    std::vector<Ref<GameObject>> colours[3];
    std::vector<std::shared_ptr<Material>> materials;
    Ref<levelmanager> lm;
    Ref<mygamemanager> results;
    Ref<TimeController> timer;
    Ref<missions> brief;
    Ref<Minimap> map;
    Ref<SkinnedMeshRenderer> dinomesh;
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>("click");
    std::shared_ptr<AudioClip> typing = std::make_shared<AudioClip>("typing");

    void build(World& w, const PlayData& d);
};

inline GameObject& object(World& w, const std::string& name, bool active = true, GameObject* parent = nullptr) {
    GameObject& o = w.createObject(name, parent);
    o.setActive(active);
    return o;
}

inline Ref<Text> label(World& w, const std::string& name, GameObject* parent) {
    Text& t = object(w, name, true, parent).addComponent<Text>();
    t.setText("placeholder");
    return &t;
}

inline void PlayScene::build(World& w, const PlayData& d) {
    World::BuildScope scope(w);
    *this = PlayScene{};
    world = &object(w, "city");
    GameObject* root = world.get();

    envTemplate = &object(w, "envTemplate", false);
    object(w, "streetlight", true, envTemplate.get()).transform().setLocalPosition({0, 3, 0});

    for (int i = 0; i < 3; ++i) {
        levels.push_back(&object(w, "level" + std::to_string(i + 1), false, root));
        GameObject& m = object(w, "start" + std::to_string(i + 1), true, root);
        m.transform().setLocalPosition(d.startPositions[static_cast<std::size_t>(i)]);
        m.transform().setLocalEulerAngles(d.startAngles[static_cast<std::size_t>(i)]);
        markers.push_back(&m);
    }
    const char* forms[] = {"robot", "beast", "car"};
    for (int i = 0; i < 3; ++i) {
        bool on = i == 0 || d.othersActive;
        players.push_back(&object(w, forms[i], on, root));
        controls.push_back(&object(w, std::string(forms[i]) + "Controls", on));
        GameObject& cam = object(w, std::string(forms[i]) + "Camera", on);
        cam.addComponent<Camera>();
        cameras.push_back(&cam);
    }
    const char* changes[] = {"robotToBeast", "beastToRobot", "robotToCar", "carToRobot"};
    for (const char* c : changes) trans.push_back(&object(w, c, false, root));
    for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 2; ++k)
            colours[v].push_back(&object(w, "colour" + std::to_string(v) + "_" + std::to_string(k), false,
                                         players[0].get()));
    dinomesh = &players[1]->addComponent<SkinnedMeshRenderer>();
    for (const char* m : {"dinoGreen", "dinoRed", "dinoGold"})
        materials.push_back(std::make_shared<Material>(m));

    minimapObject = &object(w, "minimap");
    map = &minimapObject->addComponent<Minimap>();

    GameObject& hud = object(w, "hud");
    enemies = label(w, "enemies", &hud);
    timeTM = label(w, "timeTM", &hud);
    timetaken = label(w, "timetaken", &hud);
    gameplaycontrols = &object(w, "gameplaycontrols", true, &hud);
    successpanel = &object(w, "successpanel", false, &hud);
    failpanel = &object(w, "failpanel", false, &hud);
    pausedpanel = &object(w, "pausedpanel", false, &hud);
    timeuppanel = &object(w, "timeuppanel", false, &hud);
    missionpanel = &object(w, "missionpanel", true, &hud);
    briefing = label(w, "missionbottom", missionpanel.get());

    GameObject& mgr = object(w, "manager");
    manager = &mgr;
    mgr.transform().setPosition(d.managerPosition);
    mgr.transform().setEulerAngles(d.managerAngles);
    mgr.addComponent<AudioSource>();

    levelmanager& l = mgr.addComponent<levelmanager>();
    l.levels = levels;
    l.env = {envTemplate};
    l.targets = d.targets;
    l.players = players;
    l.controls = controls;
    l.cameras = cameras;
    l.Trans = trans;
    l.playerpos = markers;
    l.player1_colours = colours[0];
    l.player2_colours = colours[1];
    l.player3_colours = colours[2];
    l.minimap = minimapObject;
    l.enemies_remain = enemies;
    l.dinomat = materials;
    l.dinomesh = dinomesh;
    lm = &l;

    mygamemanager& r = mgr.addComponent<mygamemanager>();
    r.successpanel = successpanel;
    r.failpanel = failpanel;
    r.pausedpanel = pausedpanel;
    r.missionpanel = missionpanel;
    r.gameplaycontrols = gameplaycontrols;
    r.timeuppanel = timeuppanel;
    r.buttonSound = click;
    results = &r;

    missions& b = mgr.addComponent<missions>();
    b.missionbottom = briefing;
    b.bottomstatements = d.statements;
    b.typingsound = typing;
    brief = &b;

    TimeController& t = object(w, "timer").addComponent<TimeController>();
    t.timeTM = timeTM;
    t.timetakentext = timetaken;
    t.timeToCompleteLevels = d.allowances;
    timer = &t;
}

// Builds the fixture as "gameplay" and a bare menu as "mainmenu".
class PlaySource final : public SceneSource {
public:
    PlayData data;
    PlayScene scene;
    int menuLoads = 0;

    bool prepare(const std::string& name, std::string& error) override {
        if (name == "gameplay" || name == "mainmenu") return true;
        error = "no such scene";
        return false;
    }
    void build(World& w, const std::string& name) override {
        if (name == "gameplay") {
            scene.build(w, data);
        } else {
            ++menuLoads;
            object(w, "menu");
        }
    }
};

// A world with the fixture's scene source; the run-wide statics are reset as at program start.
class PlayTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 64.0f;  // exact in binary, so game time adds up exactly

    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        registerLevelTypes(TypeRegistry::global());
        DamageManager::playerHP = 0;
        MainMenu::gameplayback = false;
        TimeController::starttimer = false;
        levelmanager::instance.reset();
        world.setBuildList({"mainmenu", "gameplay"});
        world.setSceneSource(&source);
    }

    Preferences& prefs() { return world.prefs(); }
    PlayScene& s() { return source.scene; }

    // Loads the play scene for `level` with the variant `gun`.
    void play(int level, int gun = 0) {
        keys::selectedlevel.write(prefs(), level);
        keys::Gun.write(prefs(), gun);
        ASSERT_TRUE(world.loadSceneNow("gameplay"));
    }

    void frames(int n, float step = kStep) {
        for (int i = 0; i < n; ++i) world.frame(step);
    }
    // Runs frames of kStep for `seconds` of unscaled time.
    void seconds(float secs) { frames(static_cast<int>(secs * 64.0f + 0.5f)); }

    static bool on(const Ref<GameObject>& o) { return o.present() && o->activeSelf(); }

    PlaySource source;
    World world;
};

}  // namespace mb::test
