// One frame of 1/60 s of a ground-combat level of the play scene under way, logic and physics, as
// the game runs it headless (Bullet, the whole city with its traffic and people): level 7 (the army
// yard: a gun sentry and a rocket sentry firing at the robot in the gate, two tanks) and level 8
// (the drop zone topping up its pods, the airfield sentry firing). The robot stands in the fight
// and fires rockets; nothing dies (enemies and the robot hold), so every enemy and a steady stream
// of shots stay in flight. Counters: shots in flight, enemies, objects.

#include <benchmark/benchmark.h>

#include <string>

#include "app/Game.h"
#include "combat/DamageManager.h"
#include "kit/PlayerController.h"
#include "kit/Projectile.h"
#include "kit/WeaponController.h"
#include "level/levelmanager.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace {

struct Fight {
    int level;
    mb::Vec3 robotAt;  // where the robot stands in the fight
    float heading;     // facing the enemies
};

const Fight kFights[] = {{7, {47, 0, -55}, 20}, {8, {118, 0, -110}, 100}};

std::unique_ptr<mb::Game> fighting(const Fight& f) {
    mb::GameOptions o;
    o.assetDir = MB_ASSET_DIR;
    o.scene = "gameplay";
    o.memoryPrefs = true;
    auto game = std::make_unique<mb::Game>(o, mb::Log::Sink{});
    std::string error;
    if (!game->openAssets(error)) return nullptr;
    game->prefs().setInt("selectedlevel", f.level);
    if (!game->loadFirstScene(error)) return nullptr;
    mb::World& world = game->world();
    world.frame(1.0f / 60.0f);
    for (mb::Button* b : world.findAll<mb::Button>())
        if (b->gameObject().name() == "Start" && b->gameObject().activeInHierarchy()) b->click();
    world.frame(1.0f / 60.0f);
    mb::levelmanager* lm = mb::levelmanager::instance.get();
    if (!lm) return nullptr;
    // Nothing falls: the enemies and the robot hold, so the fight goes on at full strength.
    mb::DamageManager::playerHP = 2'000'000'000;
    if (mb::GameObject* setUp = lm->levels[static_cast<std::size_t>(f.level - 1)].get())
        for (mb::DamageManager* d : setUp->getComponentsInChildren<mb::DamageManager>(true)) d->HP = 1 << 30;
    mb::GameObject* robot = lm->players[0].get();
    if (!robot) return nullptr;
    robot->transform().setPositionAndRotation(f.robotAt, mb::Quat::euler(0, f.heading, 0));
    // The rockets: projectiles in flight, and their blasts.
    mb::Input& input = world.service<mb::Input>();
    for (int k = 0; k < 2; ++k) {  // the machine gun, the cannon, the rockets
        input.tap(mb::Action::SwitchWeapon);
        world.frame(1.0f / 60.0f);
        world.frame(1.0f / 60.0f);
    }
    // Shots along the weapon's own forward, over the open ground, so that they fly their whole way.
    for (mb::PlayerController* p : robot->getComponentsInChildren<mb::PlayerController>(false)) {
        p->AimCamera = nullptr;
        p->transform().setLocalRotation(mb::Quat::euler(-12, 0, 0));  // a little up, over the roofs
    }
    input.press(mb::Action::Fire);
    for (int k = 0; k < 300; ++k) world.frame(1.0f / 60.0f);  // 5 s: the shots and the wave build up
    return game;
}

mb::GameObject* robot(mb::World&) { return mb::levelmanager::instance->players[0].get(); }

void BM_CombatLevelFrame(benchmark::State& state) {
    const Fight& f = kFights[state.range(0)];
    auto game = fighting(f);
    if (!game) {
        state.SkipWithError("the play scene did not load");
        return;
    }
    mb::World& world = game->world();
    double shots = 0, samples = 0;
    for (auto _ : state) {
        world.frame(1.0f / 60.0f);
        state.PauseTiming();
        int n = 0;
        for (mb::GameObject* r : world.roots()) n += r->activeInHierarchy() && r->getComponent<mb::Projectile>() ? 1 : 0;
        shots += n;
        samples += 1;
        state.ResumeTiming();
    }
    state.SetLabel("level " + std::to_string(f.level));
    state.counters["shots_in_flight"] = samples > 0 ? shots / samples : 0;
    state.counters["enemies"] = static_cast<double>(world.findAllWithTag("enemy").size() + world.findAllWithTag("droppod").size());
    for (mb::WeaponController* w : robot(world)->getComponentsInChildren<mb::WeaponController>(false))
        state.counters["robot_weapon"] = w->CurrentWeapon;
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_CombatLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
