/*
 * Tests the paths that tagged traffic follows against the places each level needs free. The routes
 * are gathered first, with their points turned into world positions, then the trigger boxes, start
 * markers and vehicles are sorted by level. Each route is sampled at short steps and every sample
 * is compared with those places, for the route's own level or for all levels when it belongs to
 * none. Components are partly read by type and field name through reflection, so a renamed type or
 * field makes the check find nothing instead of failing to compile.
 */
#include "data/TrafficRouteCheck.h"

#include <algorithm>
#include <cmath>

#include "data/PlaySceneLevels.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {
namespace {

constexpr float kLaneHalfWidth = 1.5f;  // metres either side of a path's line
constexpr float kRobotRadius = 0.5f;
constexpr float kVehicleHalfWidth = 1.3f;
constexpr float kSampleStep = 0.5f;     // metres between the points tested along a path

struct Route {
    GameObject* object = nullptr;
    int level = -1;             // -1: the city (runs in every level)
    std::vector<Vec3> points;   // world
    bool loop = false;
};

// Climbs from the object to its topmost parent and puts each name in front, giving for example
// "City/Roads/Loop".
std::string pathOf(const GameObject& o) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

// Falls back to the given value both when the component has no such field and when the field holds
// another kind of value, so T must be exactly the type that the field value stores.
template <class T>
T fieldOf(const Component& c, const char* field, T otherwise) {
    const FieldInfo* f = c.typeInfo().field(field);
    if (!f) return otherwise;
    FieldValue v = f->get(c);
    const T* p = std::get_if<T>(&v.value);
    return p ? *p : otherwise;
}

// The paths that traffic follows, each once, in scene order.
std::vector<Route> trafficRoutes(World& world, const PlaySceneLevels& scene) {
    std::vector<Route> out;
    const TypeInfo* moverType = TypeRegistry::global().find("WaypointMover");
    if (!moverType) return out;
    std::vector<const Component*> paths;
    world.forEachObject([&](GameObject& o) {
        if (!o.compareTag("traffic")) return;
        for (Component* m : o.getComponents<Component>()) {
            if (!m->typeInfo().isA(*moverType)) continue;
            // Several cars may share a path. Comparing the pointers keeps it once, so a conflict
            // isn't reported once per car; a mover with no path set adds nothing.
            Component* path = fieldOf<Ref<Component>>(*m, "path", Ref<Component>{}).get();
            if (path && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
        }
    });
    for (const Component* p : paths) {
        Route r;
        r.object = &p->gameObject();
        r.level = scene.levelOf(*r.object);
        r.loop = fieldOf<bool>(*p, "loop", false);
        // The points are local to the path's object and are moved to world space here, because
        // they are compared with objects that have other parents. A path without a list of points
        // still becomes a route, with no points.
        FieldValue v = p->typeInfo().field("points") ? p->typeInfo().field("points")->get(*p) : FieldValue();
        if (const auto* list = std::get_if<FieldValue::List>(&v.value))
            for (const FieldValue& e : *list)
                if (const Vec3* point = std::get_if<Vec3>(&e.value)) r.points.push_back(p->transform().transformPoint(*point));
        out.push_back(std::move(r));
    }
    return out;
}

// Points along the route's line, every half metre, with the last corner joined to the first on a loop.
template <class Visit>
bool anyAlong(const Route& r, Visit visit) {
    const std::size_t n = r.points.size();
    // Four points make three segments, or four on a loop, where the modulo below leads the last
    // point back to the first. Fewer than two points make none, so such a route meets nothing.
    const std::size_t segments = n < 2 ? 0 : (r.loop ? n : n - 1);
    for (std::size_t i = 0; i < segments; ++i) {
        Vec3 a = r.points[i], b = r.points[(i + 1) % n];
        float length = distance(a, b);
        // A segment of 1.2 m gives ceil(2.4) = 3 steps, so four points 0.4 m apart, both ends
        // included. The minimum of one avoids dividing by zero when two points coincide.
        int steps = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
        for (int k = 0; k <= steps; ++k)
            if (visit(lerp(a, b, static_cast<float>(k) / static_cast<float>(steps)))) return true;
    }
    return false;
}

// Leaves out the height, so a marker or vehicle standing above or below the path's line counts as
// if it were level with it.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The lane at `point` overlaps the box (its height is taken from the ground up, as a zone's is).
bool laneMeets(const BoxCollider& box, Vec3 point) {
    // The test is made in the box's own space, where its sides lie along the axes however the
    // object is turned. The margins are in metres and must be divided by the scale: at scale 2,
    // the 1.5 m half lane becomes 0.75. The floor of 0.001 keeps a scale of zero from dividing by
    // zero.
    Vec3 local = box.transform().inverseTransformPoint(point) - box.center;
    Vec3 scale = box.transform().lossyScale();
    auto within = [](float v, float half, float margin) { return std::fabs(v) <= half + margin; };
    return within(local.x, box.size.x * 0.5f, kLaneHalfWidth / std::max(std::fabs(scale.x), 1e-3f)) &&
           within(local.z, box.size.z * 0.5f, kLaneHalfWidth / std::max(std::fabs(scale.z), 1e-3f)) &&
           within(local.y, box.size.y * 0.5f, 2.0f / std::max(std::fabs(scale.y), 1e-3f));
}

}  // namespace

std::vector<Diagnostic> checkTrafficRoutes(World& world, const std::string& file, bool playScene) {
    std::vector<Diagnostic> out;
    const PlaySceneLevels scene = PlaySceneLevels::read(world);
    // Without a level manager there are no levels to compare with, so the scene passes without a
    // diagnostic.
    if (!scene.manager) return out;
    auto problem = [&](std::string message) { out.push_back(sceneProblem(file, std::move(message))); };

    const std::vector<Route> routes = trafficRoutes(world, scene);
    if (routes.empty()) {
        if (playScene)
            problem("the play scene has no traffic: no WaypointPath is followed by a mover on an object tagged "
                    "\"traffic\" (the city's cars and vans drive on looped paths over its roads)");
        return out;
    }

    // What each level needs of the roads: its zones' triggers and its vehicles, by level.
    std::vector<std::vector<const BoxCollider*>> zones(scene.levels.size());
    std::vector<std::vector<const GameObject*>> vehicles(scene.levels.size());
    world.forEachObject([&](GameObject& o) {
        // Objects that belong to no level are left out, which also keeps the index into both lists
        // from being negative.
        int level = scene.levelOf(o);
        if (level < 0) return;
        if (isObjectiveZone(o))
            for (const BoxCollider* b : o.getComponents<BoxCollider>())
                if (b->isTrigger) zones[static_cast<std::size_t>(level)].push_back(b);
        if (hasComponentNamed(o, "VehicleController")) vehicles[static_cast<std::size_t>(level)].push_back(&o);
    });

    for (const Route& r : routes) {
        const std::string route = "traffic path \"" + pathOf(*r.object) + "\"";
        for (std::size_t i = 0; i < scene.levels.size(); ++i) {
            // Levels are counted from 0 here and from 1 in the messages. A route of level 0 is
            // tested only against "level 1", a city route against each of them.
            if (r.level >= 0 && r.level != static_cast<int>(i)) continue;
            const std::string level = "level " + std::to_string(i + 1);
            for (const BoxCollider* zone : zones[i])
                if (anyAlong(r, [&](Vec3 p) { return laneMeets(*zone, p); }))
                    problem(route + " passes through the trigger of \"" + pathOf(zone->gameObject()) +
                            "\", a mission zone of " + level +
                            ": its cars would drive through the bay; route the path round it");
            // The list of markers may be shorter than that of the levels, or have a gap.
            if (i < scene.markers.size() && scene.markers[i]) {
                Vec3 at = scene.markers[i]->transform().position();
                // The limit is 1.5 + 0.5 = 2 m between the path's line and the marker; for a
                // waiting vehicle below it is 1.5 + 1.3 = 2.8 m.
                if (anyAlong(r, [&](Vec3 p) { return flatDistance(p, at) <= kLaneHalfWidth + kRobotRadius; }))
                    problem(route + " passes over \"" + scene.markers[i]->name() + "\", the start marker of " + level +
                            ": its cars would run into the robot as the level starts");
            }
            for (const GameObject* v : vehicles[i]) {
                Vec3 at = v->transform().position();
                if (anyAlong(r, [&](Vec3 p) { return flatDistance(p, at) <= kLaneHalfWidth + kVehicleHalfWidth; }))
                    problem(route + " passes where \"" + pathOf(*v) + "\" of " + level +
                            " waits: its cars would stop behind it for good");
            }
        }
    }
    return out;
}

}  // namespace mb
