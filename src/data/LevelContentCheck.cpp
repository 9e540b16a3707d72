#include "data/LevelContentCheck.h"

#include <cmath>
#include <cstdint>

#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {
namespace {

const char* const kZoneTypes[] = {"level1", "level2", "levelplane", "CarDetection2",
                                  "truckDetection", "CarDetection", "CarDetection1"};

// The entries of a list field of links (objects), or of ints.
std::vector<GameObject*> objectList(Component& c, const TypeInfo& t, const char* field) {
    std::vector<GameObject*> out;
    const FieldInfo* f = t.field(field);
    if (!f) return out;
    FieldValue v = f->get(c);
    if (const auto* list = std::get_if<FieldValue::List>(&v.value))
        for (const FieldValue& e : *list) {
            const auto* ref = std::get_if<Ref<GameObject>>(&e.value);
            out.push_back(ref ? ref->get() : nullptr);
        }
    return out;
}

std::vector<std::int32_t> intList(Component& c, const TypeInfo& t, const char* field) {
    std::vector<std::int32_t> out;
    const FieldInfo* f = t.field(field);
    if (!f) return out;
    FieldValue v = f->get(c);
    if (const auto* list = std::get_if<FieldValue::List>(&v.value))
        for (const FieldValue& e : *list)
            if (const auto* i = std::get_if<std::int32_t>(&e.value)) out.push_back(*i);
    return out;
}

const TypeInfo* type(const char* name) { return TypeRegistry::global().find(name); }

bool has(const GameObject& o, const char* typeName) {
    const TypeInfo* t = type(typeName);
    return t && o.getComponent(*t);
}

// What the mission set-up can deliver; -1: any number. `empty` when nothing is under it.
int deliverable(GameObject& setUp, bool& empty) {
    int count = 0;
    bool unlimited = false;
    empty = setUp.transform().childCount() == 0;
    std::vector<Transform*> todo{&setUp.transform()};
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        GameObject& o = t->gameObject();
        for (const char* zone : kZoneTypes)
            if (has(o, zone)) ++count;
        const std::string& tag = o.tag();
        if (has(o, "DamageManager") && tag != "traffic" && tag != "player" && tag != "Player") ++count;
        if (has(o, "Spawner")) unlimited = true;
        for (Transform* c : t->children()) todo.push_back(c);
    }
    return unlimited ? -1 : count;
}

bool inside(const BoxCollider& box, Vec3 point) {
    Vec3 local = box.transform().inverseTransformPoint(point) - box.center;
    return std::fabs(local.x) <= box.size.x * 0.5f && std::fabs(local.y) <= box.size.y * 0.5f &&
           std::fabs(local.z) <= box.size.z * 0.5f;
}

}  // namespace

std::vector<Diagnostic> checkLevelContent(World& world, const std::string& file) {
    std::vector<Diagnostic> out;
    const TypeInfo* lmType = type("levelmanager");
    if (!lmType) return out;
    Component* lm = nullptr;
    world.forEachObject([&](GameObject& o) {
        if (!lm) lm = o.getComponent(*lmType);
    });
    if (!lm) return out;
    auto problem = [&](const std::string& message) {
        Diagnostic d;
        d.file = file;
        d.message = message;
        out.push_back(d);
    };

    std::vector<GameObject*> levels = objectList(*lm, *lmType, "levels");
    std::vector<std::int32_t> targets = intList(*lm, *lmType, "targets");
    std::vector<GameObject*> markers = objectList(*lm, *lmType, "playerpos");
    std::vector<GameObject*> forms = objectList(*lm, *lmType, "players");

    // Which level (index) holds an object; -1 for none (the city).
    auto levelOf = [&](const GameObject& o) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i] && o.transform().isChildOf(levels[i]->transform())) return static_cast<int>(i);
        return -1;
    };
    auto isForm = [&](const GameObject& o) {
        for (GameObject* f : forms)
            if (f && o.transform().isChildOf(f->transform())) return true;
        return false;
    };
    std::vector<BoxCollider*> solids;
    world.forEachObject([&](GameObject& o) {
        for (BoxCollider* b : o.getComponents<BoxCollider>())
            if (!b->isTrigger && !isForm(o)) solids.push_back(b);
    });

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string level = "level " + std::to_string(i + 1);
        if (levels[i] && i < targets.size()) {
            bool empty = false;
            int can = deliverable(*levels[i], empty);
            if (!empty && can >= 0 && targets[i] > can)
                problem("levelmanager.targets: " + level + " counts " + std::to_string(targets[i]) +
                        " targets, but its mission set-up \"" + levels[i]->name() + "\" can deliver only " +
                        std::to_string(can) + " (one per objective zone and enemy)");
        }
        if (i < markers.size() && markers[i]) {
            Vec3 body = markers[i]->transform().position() + Vec3{0, 1.0f, 0};
            for (BoxCollider* b : solids) {
                int owner = levelOf(b->gameObject());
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
