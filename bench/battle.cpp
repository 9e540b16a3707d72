// The logic and physics cost of one frame of a battle on the Bullet world: 50 AI aircraft around
// a battle centre, 20 sentries shooting projectiles at three players (about 200 shots in flight),
// and a spawner keeping its wave topped up.

#include <benchmark/benchmark.h>

#include "app/RegisterTypes.h"
#include "combat/BattleCenter.h"
#include "combat/DamageManager.h"
#include "combat/Spawner.h"
#include "combat/enemywatch.h"
#include "engine/physics/BulletPhysics.h"
#include "kit/ArcadeFlight.h"
#include "kit/FlightAI.h"
#include "kit/Projectile.h"
#include "kit/WeaponController.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace {

using namespace mb;

// The box is static when body is false, since it then has a collider but no Rigidbody. With body
// true it gets a Rigidbody with gravity off, so an aircraft is not pulled down between its own
// moves.
GameObject& box(World& w, const std::string& name, Vec3 at, Vec3 size, bool body) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    if (body) o.addComponent<Rigidbody>().useGravity = false;
    return o;
}

// The order matters: the players come before the sentries that store their addresses, and the shot
// and drone templates before the launchers and the spawner that point to them.
void build(World& w) {
    World::BuildScope scope(w);
    // Centred at y = -1 and 2 high, so its top lies at y = 0 and the players, 2 high at y = 1,
    // stand exactly on it.
    box(w, "Ground", {0, -1, 0}, {600, 2, 600}, false);
    w.createObject("Centre").addComponent<BattleCenter>();

    std::vector<GameObject*> players;
    for (int k = 0; k < 3; ++k) {
        GameObject& p = box(w, "Player " + std::to_string(k), {-20.0f + 20.0f * static_cast<float>(k), 1, 0}, {2, 2, 2}, false);
        p.setTag("Player");
        p.addComponent<DamageManager>();
        players.push_back(&p);
    }

    GameObject& shot = w.createObject("Shot");
    // The template stays inactive, which also keeps it out of the shots counted at the end.
    shot.setActive(false);
    Projectile& p = shot.addComponent<Projectile>();
    p.LifeTime = 4.0f;

    for (int k = 0; k < 20; ++k) {
        // Even spacing on a circle of radius 45: k = 5 is a quarter turn, so that sentry stands at
        // about (0, 1, 45).
        const float a = static_cast<float>(k) / 20.0f * 2.0f * kPi;
        GameObject& s = box(w, "Sentry " + std::to_string(k), {std::cos(a) * 45.0f, 1, std::sin(a) * 45.0f}, {1.6f, 2.4f, 1.6f}, false);
        s.setTag("enemy");
        // About 1.07 billion, so that hits do not thin out the sentries while the benchmark runs.
        s.addComponent<DamageManager>().HP = 1 << 30;
        GameObject& gun = w.createObject("Gun", &s);
        // The sentry reaches 0.8 forward of its centre, so a gun at 1.2 sits 0.4 clear of its
        // collider.
        gun.transform().setLocalPosition({0, 0.6f, 1.2f});
        WeaponLauncher& l = gun.addComponent<WeaponLauncher>();
        l.Missile = &shot;
        l.InfinityAmmo = true;
        l.FireRate = 0.1f;
        l.Speed = 40.0f;
        l.Spread = 6.0f;
        s.addComponent<WeaponController>();
        enemywatch& watch = s.addComponent<enemywatch>();
        for (GameObject* pl : players) watch.target.push_back(pl);
    }

    for (int k = 0; k < 50; ++k) {
        const float a = static_cast<float>(k) / 50.0f * 2.0f * kPi;
        // Five height layers from 40 to 64: k = 7 flies at 40 + 2 * 6 = 52.
        GameObject& plane = box(w, "Aircraft " + std::to_string(k), {std::cos(a) * 80.0f, 40.0f + static_cast<float>(k % 5) * 6.0f, std::sin(a) * 80.0f}, {7, 1.2f, 6}, true);
        plane.setTag("enemy");
        // 37 and 360 share no factor, so all 50 headings differ even after wrapping.
        plane.transform().setEulerAngles({0, static_cast<float>(k) * 37.0f, 0});
        plane.addComponent<DamageManager>().HP = 1 << 30;
        plane.addComponent<ArcadeFlight>().MinSpeed = 20.0f;
        GameObject& gun = w.createObject("Gun", &plane);
        gun.transform().setLocalPosition({0, 0, 3.5f});
        WeaponLauncher& l = gun.addComponent<WeaponLauncher>();
        l.InfinityAmmo = true;
        l.FireRate = 0.3f;
        plane.addComponent<WeaponController>();
        plane.addComponent<FlightAI>().PatrolRadius = 150.0f;
    }

    GameObject& drone = box(w, "Drone", {0, 0, 0}, {1, 1, 1}, true);
    drone.setTag("drone");
    drone.setActive(false);
    GameObject& spawnerObject = w.createObject("Spawner");
    spawnerObject.transform().setPosition({60, 0, 60});
    Spawner& spawner = spawnerObject.addComponent<Spawner>();
    spawner.Objectman = &drone;
    spawner.enemyCount = 10;
    spawner.radiun = 20;
    spawner.timeSpawnMax = 30;
}

void BM_BattleFrame(benchmark::State& state) {
    registerAllTypes();
    World world;
    // The backend goes in before build() adds the first collider or body.
    world.physics().setBackend(makeBulletPhysics(world));
    // Static, so it belongs to the process and not to this world; the value still fits a 32-bit
    // int.
    DamageManager::playerHP = 2'000'000'000;  // the players never fall in this battle
    build(world);
    for (int k = 0; k < 300; ++k) world.frame(1.0f / 60.0f);  // 5 s: the shots and the wave build up
    for (auto _ : state) world.frame(1.0f / 60.0f);
    int shots = 0;
    // Only root objects are looked at, once, after the timed loop, so the figure is a snapshot of
    // the last frame.
    for (GameObject* r : world.roots()) shots += r->activeInHierarchy() && r->getComponent<Projectile>() ? 1 : 0;
    state.counters["shots_in_flight"] = shots;
    state.counters["drones"] = static_cast<double>(world.findAllWithTag("drone").size());
    state.counters["objects"] = static_cast<double>(world.objectCount());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
