/*
 * Looks up the play scene's types and fields by name in the registry and copies what the level
 * manager holds into a plain struct. PlaySceneLevels::read finds the manager first and fills the
 * four lists from its fields; levelOf and isForm then answer from those copies by walking the
 * transform hierarchy, so they reflect the lists as they were when read ran. A name the registry
 * does not know gives null or an empty result, not an error.
 */
#include "data/PlaySceneLevels.h"

#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {
namespace {

const TypeInfo* type(const char* name) { return TypeRegistry::global().find(name); }

FieldValue fieldOf(Component& c, const char* field) {
    const FieldInfo* f = c.typeInfo().field(field);
    return f ? f->get(c) : FieldValue();
}

// The entries of a list field of links (objects).
std::vector<GameObject*> objectList(Component& c, const char* field) {
    std::vector<GameObject*> out;
    FieldValue v = fieldOf(c, field);
    if (const auto* list = std::get_if<FieldValue::List>(&v.value))
        for (const FieldValue& e : *list) {
            // An entry that is not an object link becomes null and is not skipped, so positions in
            // the list still match level indices.
            const auto* ref = std::get_if<Ref<GameObject>>(&e.value);
            out.push_back(ref ? ref->get() : nullptr);
        }
    return out;
}

// Unlike objectList, this drops entries of another kind, so later ones move down: 3, a text, 5
// gives {3, 5}.
std::vector<std::int32_t> intList(Component& c, const char* field) {
    std::vector<std::int32_t> out;
    FieldValue v = fieldOf(c, field);
    if (const auto* list = std::get_if<FieldValue::List>(&v.value))
        for (const FieldValue& e : *list)
            if (const auto* i = std::get_if<std::int32_t>(&e.value)) out.push_back(*i);
    return out;
}

bool under(const GameObject& o, const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots)
        if (r && o.transform().isChildOf(r->transform())) return true;
    return false;
}

}  // namespace

Diagnostic sceneProblem(const std::string& file, std::string message) {
    Diagnostic d;
    d.file = file;
    d.message = std::move(message);
    return d;
}

bool hasComponentNamed(const GameObject& o, const char* typeName) {
    const TypeInfo* t = type(typeName);
    return t && o.getComponent(*t);
}

bool isObjectiveZone(const GameObject& o) {
    for (const char* zone : {"level1", "level2", "levelplane", "CarDetection2", "truckDetection", "CarDetection",
                             "CarDetection1"})
        if (hasComponentNamed(o, zone)) return true;
    return false;
}

PlaySceneLevels PlaySceneLevels::read(World& world) {
    PlaySceneLevels out;
    const TypeInfo* lmType = type("levelmanager");
    if (!lmType) return out;
    world.forEachObject([&](GameObject& o) {
        // The first object found with the component supplies the manager; later ones are ignored.
        if (!out.manager) out.manager = o.getComponent(*lmType);
    });
    if (!out.manager) return out;
    out.levels = objectList(*out.manager, "levels");
    out.targets = intList(*out.manager, "targets");
    out.markers = objectList(*out.manager, "playerpos");
    out.forms = objectList(*out.manager, "players");
    return out;
}

// The index starts at 0, so an object under levels[2] gives 2. Null entries are passed over but
// still count as positions.
int PlaySceneLevels::levelOf(const GameObject& o) const {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] && o.transform().isChildOf(levels[i]->transform())) return static_cast<int>(i);
    return -1;
}

bool PlaySceneLevels::isForm(const GameObject& o) const { return under(o, forms); }

}  // namespace mb
