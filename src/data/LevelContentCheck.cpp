/*
 * Tests the levels of a built play scene and returns the findings as diagnostics. The enemy
 * findings start the list, and without a level manager they are the whole result. One pass over
 * the world then sorts box colliders into solids and aircraft landing zones, which the loop over
 * the levels reads. For each level the loop compares the target count with what the set-up
 * delivers, tests its landing zones for burial and tests its start marker for a solid around it.
 * The geometric tests share one point-in-box function.
 */
#include "data/LevelContentCheck.h"

#include <cmath>

#include "data/EnemyContentCheck.h"
#include "data/PlaySceneLevels.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {
namespace {

// What the mission set-up can deliver; -1: any number. `empty` when nothing is under it.
int deliverable(GameObject& setUp, bool& empty) {
    // The result is objective zones plus destroyable enemies, so one zone and three enemies give
    // 4. Callers must test for -1 before comparing, since it stands for no upper limit.
    int count = 0;
    empty = setUp.transform().childCount() == 0;
    // The walk uses its own stack and starts at the set-up object itself, so a zone component on
    // the root counts too. The visiting order doesn't matter because the zones are only counted.
    std::vector<Transform*> todo{&setUp.transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        if (isObjectiveZone(t->gameObject())) ++count;
        for (Transform* c : t->children()) todo.push_back(c);
    }
    const EnemyDelivery enemies = enemyDelivery(setUp);
    return enemies.unlimited ? -1 : count + enemies.count;
}

// The point is taken into the box's local space, so a turned box needs no special case. Faces
// count as inside: with size.x 2, local x from -1 to 1 passes.
bool inside(const BoxCollider& box, Vec3 point) {
    Vec3 local = box.transform().inverseTransformPoint(point) - box.center;
    return std::fabs(local.x) <= box.size.x * 0.5f && std::fabs(local.y) <= box.size.y * 0.5f &&
           std::fabs(local.z) <= box.size.z * 0.5f;
}

// Whether every point of a 3 x 3 x 3 grid over the trigger box lies inside one of the solids: the
// box is buried, and nothing that flies can get into it.
bool buried(const BoxCollider& zone, const std::vector<BoxCollider*>& solids) {
    // The factors reach both faces and the middle on each axis, 27 points in all. Different solids
    // may cover different points, and with no solids the first point already returns false.
    for (float x : {-0.5f, 0.0f, 0.5f})
        for (float y : {-0.5f, 0.0f, 0.5f})
            for (float z : {-0.5f, 0.0f, 0.5f}) {
                const Vec3 local = zone.center + Vec3{x * zone.size.x, y * zone.size.y, z * zone.size.z};
                const Vec3 point = zone.transform().transformPoint(local);
                bool in = false;
                for (const BoxCollider* b : solids) in = in || inside(*b, point);
                if (!in) return false;
            }
    return true;
}

// The solid collider that holds the middle of the zone's box, for the message.
const BoxCollider* around(const BoxCollider& zone, const std::vector<BoxCollider*>& solids) {
    const Vec3 middle = zone.transform().transformPoint(zone.center);
    for (const BoxCollider* b : solids)
        if (inside(*b, middle)) return b;
    // The middle is also one of the points that buried tests, so after a true result from it the
    // loop above finds a box. This fallback matters only to a caller that has not made that test.
    return solids.empty() ? nullptr : solids.front();
}

}  // namespace

std::vector<Diagnostic> checkLevelContent(World& world, const std::string& file) {
    const PlaySceneLevels scene = PlaySceneLevels::read(world);
    std::vector<Diagnostic> out = checkEnemies(world, file, scene);
    if (!scene.manager) return out;
    auto problem = [&](std::string message) { out.push_back(sceneProblem(file, std::move(message))); };
    const std::vector<GameObject*>& levels = scene.levels;
    const std::vector<std::int32_t>& targets = scene.targets;
    const std::vector<GameObject*>& markers = scene.markers;

    std::vector<BoxCollider*> solids;
    std::vector<BoxCollider*> landings;  // the trigger boxes of the aircraft's parking zones
    world.forEachObject([&](GameObject& o) {
        for (BoxCollider* b : o.getComponents<BoxCollider>()) {
            // Objects that isForm accepts stay out of the solids, so neither the burial test nor
            // the marker test can report them.
            if (!b->isTrigger && !scene.isForm(o)) solids.push_back(b);
            if (b->isTrigger && hasComponentNamed(o, "levelplane")) landings.push_back(b);
        }
    });

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string level = "level " + std::to_string(i + 1);
        // The lists can differ in length and a level entry can be null, so both are tested before
        // use.
        if (levels[i] && i < targets.size()) {
            bool empty = false;
            int can = deliverable(*levels[i], empty);
            // A target of 5 with 4 deliverable is reported; 4 or fewer passes.
            if (!empty && can >= 0 && targets[i] > can)
                problem("levelmanager.targets: " + level + " (" + levelFileOf(file, static_cast<int>(i)) + ") counts " +
                        std::to_string(targets[i]) + " targets, but its mission set-up \"" + levels[i]->name() +
                        "\" can deliver only " + std::to_string(can) +
                        " (one per objective zone and enemy that can be destroyed; a spawner whose copies can "
                        "be destroyed, any number)");
        }
        for (BoxCollider* zone : landings) {
            // A zone is tested only in the round of its own level, so it is reported once at most.
            if (scene.levelOf(zone->gameObject()) != static_cast<int>(i)) continue;
            std::vector<BoxCollider*> walls;
            for (BoxCollider* b : solids) {
                // A negative owner means the object belongs to no level, so it counts as a wall
                // for each of them.
                const int owner = scene.levelOf(b->gameObject());
                // Things that move (the aircraft itself, vehicles) are no walls.
                if ((owner < 0 || owner == static_cast<int>(i)) && !hasComponentNamed(b->gameObject(), "Rigidbody"))
                    walls.push_back(b);
            }
            if (!buried(*zone, walls)) continue;
            const BoxCollider* wall = around(*zone, walls);
            Diagnostic d = sceneProblem(levelFileOf(file, static_cast<int>(i)),
                                        "levelplane: the zone \"" + zone->gameObject().name() + "\" of " + level +
                                            " lies inside the solid collider of \"" +
                                            (wall ? wall->gameObject().name() : std::string("?")) +
                                            "\": the aircraft can't reach it");
            out.push_back(std::move(d));
        }
        if (i < markers.size() && markers[i]) {
            Vec3 body = markers[i]->transform().position() + Vec3{0, 1.0f, 0};
            for (BoxCollider* b : solids) {
                int owner = scene.levelOf(b->gameObject());
                // Solids of other levels are skipped, because only the shared ones and this
                // level's own matter to its start.
                if (owner >= 0 && owner != static_cast<int>(i)) continue;
                if (!inside(*b, body)) continue;
                problem("levelmanager.playerpos: the start marker \"" + markers[i]->name() + "\" of " + level +
                        " stands inside the solid collider of \"" + b->gameObject().name() +
                        "\": the robot would start stuck in it");
                // One finding per marker is enough, even where several solids overlap it.
                break;
            }
        }
    }
    return out;
}

}  // namespace mb
