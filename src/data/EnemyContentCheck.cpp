/*
 * Finds enemy, spawner and sentry components by their registered names and reads their fields
 * through reflection, so none of their headers are needed here. checkEnemies walks a whole built
 * world and turns enemies without health and sentries with missing links into diagnostics.
 * enemyDelivery walks the tree of one set-up instead and tallies the targets in it. Both rest on
 * the same small lookups, which give null, zero or a default value when a type, component or field
 * is absent.
 */
#include "data/EnemyContentCheck.h"

#include <filesystem>

#include "data/LevelFiles.h"
#include "data/PlaySceneLevels.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {
namespace {

// A type name that isn't registered gives nullptr just as a missing component does, so callers
// can't tell the two apart.
Component* componentNamed(const GameObject& o, const char* typeName) {
    const TypeInfo* t = TypeRegistry::global().find(typeName);
    return t ? o.getComponent(*t) : nullptr;
}

FieldValue fieldOf(const Component& c, const char* field) {
    const FieldInfo* f = c.typeInfo().field(field);
    return f ? f->get(c) : FieldValue();
}

GameObject* linkOf(const FieldValue& v) {
    const auto* ref = std::get_if<Ref<GameObject>>(&v.value);
    return ref ? ref->get() : nullptr;
}

// Tags are compared case-sensitively, hence both spellings of player. Health alone isn't enough:
// an object tagged traffic can have it and still not count.
bool countsAsTarget(const GameObject& o) {
    const std::string& tag = o.tag();
    return hasComponentNamed(o, "DamageManager") && tag != "traffic" && tag != "player" && tag != "Player";
}

// What makes the object an enemy, for the message; empty when it is none.
std::string enemyKind(const GameObject& o) {
    // The first match wins, so a sentry that is also tagged "enemy" is described as a sentry and
    // reported once.
    if (hasComponentNamed(o, "enemywatch")) return "a sentry (enemywatch)";
    if (hasComponentNamed(o, "EnemyOnDead")) return "an enemy (EnemyOnDead)";
    if (o.tag() == "enemy") return "an enemy (tagged \"enemy\")";
    return "";
}

GameObject* spawnerTemplate(const GameObject& o) {
    const Component* s = componentNamed(o, "Spawner");
    return s ? linkOf(fieldOf(*s, "Objectman")) : nullptr;
}

// A value that isn't held as a float reads as 0, which enemyDelivery takes for a spawner that
// makes no copies.
float spawnerCount(const GameObject& o) {
    const Component* s = componentNamed(o, "Spawner");
    if (!s) return 0.0f;
    const FieldValue v = fieldOf(*s, "enemyCount");
    const auto* f = std::get_if<float>(&v.value);
    return f ? *f : 0.0f;
}

template <class F>
void eachUnder(GameObject& root, F f) {
    // The explicit stack keeps a deep hierarchy off the call stack. The root is visited too, and
    // children are read after f has run on their parent.
    std::vector<Transform*> todo{&root.transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        f(t->gameObject());
        for (Transform* c : t->children()) todo.push_back(c);
    }
}

}  // namespace

std::string levelFileOf(const std::string& file, int index) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(file).parent_path().parent_path();
    return (assets / prefabFile(levelPrefabName(index + 1))).generic_string();
}

EnemyDelivery enemyDelivery(GameObject& setUp) {
    EnemyDelivery out;
    std::vector<const GameObject*> templates;
    // This pass must finish before the count below, which needs the full list of templates. With
    // enemyCount 3 and a destroyable template the result is unlimited; with enemyCount 0 it isn't,
    // yet the template still stays out of the count.
    eachUnder(setUp, [&](GameObject& o) {
        if (GameObject* t = spawnerTemplate(o)) {
            templates.push_back(t);
            if (spawnerCount(o) > 0.0f && countsAsTarget(*t)) out.unlimited = true;
        }
    });
    eachUnder(setUp, [&](GameObject& o) {
        // A spawner's template waits inactive under it: its copies count, not it.
        for (const GameObject* t : templates)
            if (o.transform().isChildOf(t->transform())) return;
        if (countsAsTarget(o)) ++out.count;
    });
    return out;
}

std::vector<Diagnostic> checkEnemies(World& world, const std::string& file, const PlaySceneLevels& scene) {
    std::vector<Diagnostic> out;
    const TypeInfo* watchType = TypeRegistry::global().find("enemywatch");
    world.forEachObject([&](GameObject& o) {
        // Forms are skipped before the enemy tests, so nothing is reported about them.
        if (scene.isForm(o)) return;
        const int level = scene.levelOf(o);
        const std::string where = level >= 0 ? levelFileOf(file, level) : file;
        const std::string whose = level >= 0 ? " of level " + std::to_string(level + 1) : "";
        auto problem = [&](const std::string& message) { out.push_back(sceneProblem(where, message)); };
        const std::string kind = enemyKind(o);
        if (!kind.empty() && !hasComponentNamed(o, "DamageManager"))
            problem("\"" + o.name() + "\"" + whose + " is " + kind +
                    " with no health component (DamageManager): it can be neither destroyed nor counted");
        if (GameObject* t = spawnerTemplate(o); t && !hasComponentNamed(*t, "DamageManager"))
            problem("the spawner \"" + o.name() + "\"" + whose + " copies \"" + t->name() +
                    "\", which has no health component (DamageManager): its copies can be neither destroyed nor counted");
        if (const Component* watch = watchType ? o.getComponent(*watchType) : nullptr) {
            const FieldValue v = fieldOf(*watch, "target");
            const auto* list = std::get_if<FieldValue::List>(&v.value);
            std::size_t linked = 0;
            // Only the first three entries matter. A list of robot, empty, car and a fourth link
            // gives linked = 2; a null list ends the loop at once and leaves 0.
            for (std::size_t i = 0; list && i < list->size() && i < 3; ++i)
                if (linkOf((*list)[i])) ++linked;
            if (linked < 3)
                problem("the sentry \"" + o.name() + "\"" + whose +
                        (list && !list->empty() ? " links only " + std::to_string(linked) + " of"
                                                : " has no target list (enemywatch.target) for") +
                        " the three objects it watches (entries 0, 1 and 2: the robot, the beast and the car); "
                        "the play scene's instance of the level sets them");
        }
    });
    return out;
}

}  // namespace mb
