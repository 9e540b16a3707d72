// The cost of one physics step on the Bullet backend with 1,000 dynamic bodies and 200 trigger
// zones: while the bodies fall and land in and around the zones, and once they rest.

#include <benchmark/benchmark.h>

#include "engine/physics/BulletPhysics.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace {

using namespace mb;

// The grids below depend on these counts: 1,000 boxes fill 40 columns by 25 rows, 200 zones fill
// 20 by 10.
constexpr int kBodies = 1000;
constexpr int kZones = 200;

// Enter, stay and exit all add to one number. The handlers do next to nothing, so the timing shows
// the engine's trigger work and not theirs.
class Counter : public Component {
public:
    int calls = 0;
    void onTriggerEnter(Collider&) override { ++calls; }
    void onTriggerStay(Collider&) override { ++calls; }
    void onTriggerExit(Collider&) override { ++calls; }
};

// The world owns the objects; the two vectors only point into it, so they are of use only while
// the scene lives.
struct Scene {
    World world;
    std::vector<GameObject*> bodies;
    std::vector<Counter*> zones;

    Scene() {
        world.physics().setBackend(makeBulletPhysics(world));
        GameObject& ground = world.createObject("ground");
        // 1 thick and centred at -0.5, which puts the surface at y = 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {400, 1, 400};
        for (int i = 0; i < kZones; ++i) {
            GameObject& z = world.createObject("zone");
            // Columns run from x = -90 to 81 and rows from z = -45 to 36. Zone 37 is at x = 17 * 9
            // - 90 = 63, z = 1 * 9 - 45 = -36. At 3 high and y = 1.5 a zone reaches from the
            // ground up to 3, with gaps of 4 between neighbours.
            z.transform().setPosition({static_cast<float>(i % 20) * 9.0f - 90.0f, 1.5f,
                                       static_cast<float>(i / 20) * 9.0f - 45.0f});
            BoxCollider& c = z.addComponent<BoxCollider>();
            c.size = {5, 3, 5};
            // A trigger reports overlaps without pushing back, so boxes fall through the zones to
            // the ground.
            c.isTrigger = true;
            zones.push_back(&z.addComponent<Counter>());
        }
        for (int i = 0; i < kBodies; ++i) {
            GameObject& b = world.createObject("box");
            b.addComponent<BoxCollider>();
            b.addComponent<Rigidbody>();
            bodies.push_back(&b);
        }
        // Must follow the loop above, as drop() indexes all kBodies entries. Until it runs, the
        // boxes have not been given their places.
        drop();
    }

    // Every box back up in the air, in a grid over the zones.
    void drop() {
        for (int i = 0; i < kBodies; ++i) {
            GameObject& b = *bodies[static_cast<std::size_t>(i)];
            // Box 85 goes to x = 5 * 4.5 - 90 = -67.5, y = 3 + 1 * 0.5 = 3.5, z = 2 * 4 - 50 =
            // -42.
            b.transform().setPosition({static_cast<float>(i % 40) * 4.5f - 90.0f, 3.0f + static_cast<float>(i % 7) * 0.5f,
                                       static_cast<float>(i / 40) * 4.0f - 50.0f});
            // Varied tilts make the boxes land on edges and corners and tumble, not all settle
            // alike.
            b.transform().setRotation(Quat::euler(static_cast<float>(i % 13) * 7.0f, static_cast<float>(i % 5) * 20.0f, 0));
            Rigidbody& r = *b.getComponent<Rigidbody>();
            // Without this a box would start its new fall with the speed left from the last one.
            r.setVelocity({});
            r.setAngularVelocity({});
        }
    }
};

void BM_PhysicsStepFallingAndLanding(benchmark::State& state) {
    Scene scene;
    Physics& physics = scene.world.physics();
    int n = 0;
    for (auto _ : state) {
        // The constructor has already dropped the boxes, so the first new drop comes just before
        // step 60, then one every 60 steps. It is kept out of the timing.
        if (++n % 60 == 0) {
            state.PauseTiming();
            scene.drop();
            state.ResumeTiming();
        }
        physics.step(Time::kFixedStep);
    }
    state.counters["bodies"] = kBodies;
    state.counters["zones"] = kZones;
}
BENCHMARK(BM_PhysicsStepFallingAndLanding)->Unit(benchmark::kMillisecond);

void BM_PhysicsStepResting(benchmark::State& state) {
    Scene scene;
    Physics& physics = scene.world.physics();
    for (int i = 0; i < 300; ++i) physics.step(Time::kFixedStep);  // land and fall asleep
    for (auto _ : state) physics.step(Time::kFixedStep);
    long calls = 0;
    for (Counter* z : scene.zones) calls += z->calls;
    // kAvgIterations divides the sum over all zones by the iterations: 6,000 calls in 100 steps
    // would show as 60.
    state.counters["triggerCalls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepResting)->Unit(benchmark::kMillisecond);

// A city's worth of static colliders (5,000, three levels deep in the hierarchy, as scenes
// group them) around a few moving bodies: the cost of keeping the static world in step.
void BM_PhysicsStepStaticCity(benchmark::State& state) {
    World world;
    world.physics().setBackend(makeBulletPhysics(world));
    GameObject& city = world.createObject("city");
    for (int block = 0; block < 50; ++block) {
        GameObject& b = world.createObject("block", &city);
        // Blocks stand 40 apart and their houses span 9 * 4 + 3 = 39, so neighbouring blocks stay
        // 1 apart, as houses do.
        b.transform().setLocalPosition({static_cast<float>(block % 10) * 40.0f, 0, static_cast<float>(block / 10) * 40.0f});
        for (int house = 0; house < 100; ++house) {
            GameObject& h = world.createObject("house", &b);
            h.transform().setLocalPosition({static_cast<float>(house % 10) * 4.0f, 1, static_cast<float>(house / 10) * 4.0f});
            // No Rigidbody, so each house is a static collider, placed through two parents.
            h.addComponent<BoxCollider>().size = {3, 2, 3};
        }
    }
    for (int i = 0; i < 50; ++i) {
        GameObject& b = world.createObject("box");
        // The last box is at x = 345, still above the first row of blocks, which ends at 397.5.
        b.transform().setPosition({static_cast<float>(i) * 7.0f + 2.0f, 5, 2});
        b.addComponent<BoxCollider>();
        b.addComponent<Rigidbody>();
    }
    Physics& physics = world.physics();
    for (int i = 0; i < 300; ++i) physics.step(Time::kFixedStep);
    for (auto _ : state) physics.step(Time::kFixedStep);
    // Written out by hand as 50 blocks * 100 houses; change it together with the loops.
    state.counters["staticColliders"] = 5000;
}
BENCHMARK(BM_PhysicsStepStaticCity)->Unit(benchmark::kMillisecond);

}  // namespace
