// The cost of one World::frame of 1/60 s with many active components, each with an update that
// does a little work (a turn of its object); the same with the work in fixedUpdate; with an update
// that only adds the frame time to a field, which is the dispatch cost per component on its own;
// and with components that do nothing, which is the frame's own cost per component.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace {

class Spinner : public mb::Component {
public:
    float speed = 90.0f;
    float angle = 0.0f;

    void update() override { turn(world().time().deltaTime()); }

    static void reflect(mb::TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }

protected:
    void turn(float dt) {
        angle = std::fmod(angle + speed * dt, 360.0f);
        transform().setLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

class FixedSpinner : public Spinner {
public:
    void update() override {}
    void fixedUpdate() override { turn(world().time().fixedDeltaTime()); }
    static void reflect(mb::TypeBuilder<FixedSpinner>& t) { t.base<Spinner>(); }
};

class Counter : public mb::Component {
public:
    float speed = 0.0f;
    float total = 0.0f;

    void update() override { total += world().time().deltaTime(); }
};

class Idle : public mb::Component {
public:
    float speed = 0.0f;
};

template <class C>
void frameWith(benchmark::State& state) {
    mb::TypeRegistry& registry = mb::TypeRegistry::global();
    mb::registerPlatformTypes(registry);
    registry.add<Spinner>("Spinner");
    registry.add<FixedSpinner>("FixedSpinner");

    mb::World world;
    const auto count = static_cast<int>(state.range(0));
    {
        mb::World::BuildScope scope(world);
        for (int i = 0; i < count; ++i) {
            mb::GameObject& o = world.createObject("spinner " + std::to_string(i));
            o.addComponent<C>().speed = static_cast<float>(i % 360);
        }
    }
    world.frame(1.0f / 60.0f);  // the starts
    for (auto _ : state) world.frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["components"] = count;
}

void BM_FrameUpdate(benchmark::State& state) { frameWith<Spinner>(state); }
void BM_FrameFixedUpdate(benchmark::State& state) { frameWith<FixedSpinner>(state); }
void BM_FrameTrivialUpdate(benchmark::State& state) { frameWith<Counter>(state); }
void BM_FrameIdle(benchmark::State& state) { frameWith<Idle>(state); }

}  // namespace

BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFixedUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTrivialUpdate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdle)->Arg(10000)->Unit(benchmark::kMicrosecond);
