// One frame of a busy street: 100 traffic cars (body, look-ahead ray, trigger zone, four tyres)
// on ten looped roads and 50 walking people on five looped walks, with their props, on the game's
// Bullet physics. Frames of 1/60 s, so most frames carry one physics step; the second benchmark
// gives every frame exactly one.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/physics/BulletPhysics.h"
#include "kit/PathTypes.h"
#include "kit/WaypointMover.h"
#include "kit/WaypointPath.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/PhysicsTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/World.h"
#include "props/PropTypes.h"
#include "props/avoidtrafic.h"
#include "props/playhorn.h"
#include "props/rotatetyre.h"

namespace {

using namespace mb;

// Lays a rectangle that runs up z, across x and back down z; the loop flag joins the last corner
// to the first. Its length is 2 * (width + depth), which the callers use to space their movers
// evenly.
WaypointPath& loop(World& w, float x0, float z0, float width, float depth) {
    WaypointPath& p = w.createObject("road").addComponent<WaypointPath>();
    p.points = {{x0, 0, z0}, {x0, 0, z0 + depth}, {x0 + width, 0, z0 + depth}, {x0 + width, 0, z0}};
    p.loop = true;
    return p;
}

// A kinematic body on a path, with its look-ahead ray.
struct MoverKind {
    // Filled by position in car() and person(), so the order of these fields matters: a car's
    // 1200, 8, 5, 9, 2.5 are mass, speed, corner radius, look-ahead and stop distance.
    const char* tag;
    float mass, speed, cornerRadius, lookAhead, stopDistance;
    // Both kinds put it just outside their own shape: 2.3 against a car front at 2.2, and 0.35
    // against a person's radius of 0.3.
    Vec3 rayOrigin;
};

// Takes the collider rather than the object, so the shape is already in place when the Rigidbody
// is added. The path is kept by pointer and must outlive the mover's use of it.
GameObject& mover(const MoverKind& kind, WaypointPath& road, float start, Collider& shape) {
    GameObject& o = shape.gameObject();
    o.setTag(kind.tag);
    o.addComponent<Rigidbody>().mass = kind.mass;
    WaypointMover& m = o.addComponent<WaypointMover>();
    m.path = &road;
    m.speed = kind.speed;
    m.startDistance = start;
    m.cornerRadius = kind.cornerRadius;
    m.lookAhead = kind.lookAhead;
    m.stopDistance = kind.stopDistance;
    m.rayOrigin = kind.rayOrigin;
    return o;
}

// Builds six objects: the body, which mover() puts on the road, and its children, a trigger zone
// and four tyres, which are placed relative to it.
void car(World& w, WaypointPath& road, float start) {
    GameObject& body = w.createObject("car");
    BoxCollider& box = body.addComponent<BoxCollider>();
    box.size = {1.9f, 1.3f, 4.4f};
    // Half the height is 0.65, so the box's underside is 0.2 above the ground.
    box.center = {0, 0.85f, 0};
    GameObject& o = mover({"traffic", 1200, 8, 5, 9, 2.5f, {0, 0.8f, 2.3f}}, road, start, box);
    GameObject& zone = w.createObject("zone", &o);
    // The zone's centre is 4.8 ahead, so a depth of 5 centred there covers 2.3 to 7.3, starting
    // just past the car's front.
    zone.transform().setLocalPosition({0, 1, 4.8f});
    BoxCollider& area = zone.addComponent<BoxCollider>();
    area.isTrigger = true;
    area.size = {3, 2, 5};
    zone.addComponent<avoidtrafic>().car = &o;
    for (Vec3 at : {Vec3{-0.9f, 0.36f, 1.4f}, Vec3{0.9f, 0.36f, 1.4f}, Vec3{-0.9f, 0.36f, -1.4f}, Vec3{0.9f, 0.36f, -1.4f}}) {
        GameObject& tyre = w.createObject("tyre", &o);
        tyre.transform().setLocalPosition(at);
        // The tyre is given the zone, the object that carries avoidtrafic, and not the body.
        tyre.addComponent<rotatetyre>().mycar = &zone;
    }
}

void person(World& w, WaypointPath& walk, float start) {
    CapsuleCollider& c = w.createObject("person").addComponent<CapsuleCollider>();
    c.radius = 0.3f;
    c.height = 1.8f;
    // Half of the 1.8 height, so the capsule's lower end touches the ground at 0.
    c.center = {0, 0.9f, 0};
    mover({"Emerald AI", 70, 1.4f, 1, 1.8f, 0.8f, {0, 1, 0.35f}}, walk, start, c);
}

// Registers the types, sets the physics backend before the first collider exists, then fills the
// world with 667 objects: ground, horn, 10 roads, 100 cars of six objects each, 5 walks and 50
// people.
std::unique_ptr<World> street() {
    TypeRegistry& r = TypeRegistry::global();
    registerPlatformTypes(r);
    registerPhysicsTypes(r);
    registerPathTypes(r);
    registerPropTypes(r);
    auto w = std::make_unique<World>();
    w->physics().setBackend(makeBulletPhysics(*w));
    // Stays open until the function returns, so everything below is created within it and the
    // frames run after it has closed.
    World::BuildScope scope(*w);
    GameObject& ground = w->createObject("ground");
    // A slab 1 thick centred at -0.5 has its top at 0, the height of the paths.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {1000, 1, 1000};
    GameObject& horn = w->createObject("horn");
    playhorn& h = horn.addComponent<playhorn>();
    h.audio = &horn.addComponent<AudioSource>();
    h.impact = std::make_shared<AudioClip>("horn");
    for (int road = 0; road < 10; ++road) {
        // Loops 30 wide, placed 40 apart, leave gaps of 10. Each is 2 * (30 + 300) = 660 long, so
        // ten cars start 66 apart.
        WaypointPath& p = loop(*w, -200.0f + 40.0f * static_cast<float>(road), -150.0f, 30.0f, 300.0f);
        for (int k = 0; k < 10; ++k) car(*w, p, 66.0f * static_cast<float>(k));
    }
    for (int walk = 0; walk < 5; ++walk) {
        // Each walk lies inside every second road loop: the first spans x -185 to -179 within the
        // road from -200 to -170. Its length is 92, hence the spacing of 9.2.
        WaypointPath& p = loop(*w, -185.0f + 80.0f * static_cast<float>(walk), -100.0f, 6.0f, 40.0f);
        for (int k = 0; k < 10; ++k) person(*w, p, 9.2f * static_cast<float>(k));
    }
    return w;
}

void runFrames(benchmark::State& state, float step) {
    std::unique_ptr<World> w = street();
    for (int i = 0; i < 120; ++i) w->frame(step);  // settled and driving
    for (auto _ : state) w->frame(step);
    state.counters["objects"] = static_cast<double>(w->objectCount());
    int moving = 0;
    // Counts cars and people together, at most 150, as they stand after the last timed frame. A
    // low figure shows that the street had jammed.
    for (WaypointMover* m : w->findAll<WaypointMover>()) moving += m->currentSpeed() > 0.0f ? 1 : 0;
    state.counters["moving"] = moving;
}

void BM_StreetFrame(benchmark::State& state) { runFrames(state, 1.0f / 60.0f); }
void BM_StreetPhysicsStepFrame(benchmark::State& state) { runFrames(state, Time::kFixedStep); }

}  // namespace

BENCHMARK(BM_StreetFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreetPhysicsStepFrame)->Unit(benchmark::kMicrosecond);
