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
    int count = 0;
    empty = setUp.transform().childCount() == 0;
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

bool inside(const BoxCollider& box, Vec3 point) {
    Vec3 local = box.transform().inverseTransformPoint(point) - box.center;
    return std::fabs(local.x) <= box.size.x * 0.5f && std::fabs(local.y) <= box.size.y * 0.5f &&
           std::fabs(local.z) <= box.size.z * 0.5f;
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
    world.forEachObject([&](GameObject& o) {
        for (BoxCollider* b : o.getComponents<BoxCollider>())
            if (!b->isTrigger && !scene.isForm(o)) solids.push_back(b);
    });

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string level = "level " + std::to_string(i + 1);
        if (levels[i] && i < targets.size()) {
            bool empty = false;
            int can = deliverable(*levels[i], empty);
            if (!empty && can >= 0 && targets[i] > can)
                problem("levelmanager.targets: " + level + " (" + levelFileOf(file, static_cast<int>(i)) + ") counts " +
                        std::to_string(targets[i]) + " targets, but its mission set-up \"" + levels[i]->name() +
                        "\" can deliver only " + std::to_string(can) +
                        " (one per objective zone and enemy that can be destroyed; a spawner whose copies can "
                        "be destroyed, any number)");
        }
        if (i < markers.size() && markers[i]) {
            Vec3 body = markers[i]->transform().position() + Vec3{0, 1.0f, 0};
            for (BoxCollider* b : solids) {
                int owner = scene.levelOf(b->gameObject());
                if (owner >= 0 && owner != static_cast<int>(i)) continue;
                if (!inside(*b, body)) continue;
                problem("levelmanager.playerpos: the start marker \"" + markers[i]->name() + "\" of " + level +
                        " stands inside the solid collider of \"" + b->gameObject().name() +
                        "\": the robot would start stuck in it");
                break;
            }
        }
    }
    return out;
}

}  // namespace mb
