/*
 * Walks a parsed scene or prefab document and fills a flat list of objects, with a second list
 * beside it that holds, under the same index, where each object came from and its unconverted
 * fields. The walk goes from run through addNode to addObject, which calls addNode again for its
 * children, so a parent gets a lower index than its children. Field values wait until the walk is
 * over, because a link may name an object further down the document. Problems don't stop the work:
 * they are counted and reported, the reading goes on where it can, and the plan is handed over
 * only when the count is zero.
 */
#include "data/ScenePlanner.h"

#include "data/Planner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "data/JsonValues.h"
#include "data/LevelFiles.h"
#include "data/NameHint.h"
#include "platform/Assets.h"
#include "platform/Printable.h"

namespace mb {
namespace planner {

// The slash separates the scopes of an id such as "truck_a/cab" and @ marks an object argument, so
// neither may be part of a single id. "cab" passes; "a/b" and the empty string don't.
bool validId(const std::string& id) {
    return !id.empty() && id.find_first_of("/:@#") == std::string::npos;
}

// Leaves the caller's plan untouched unless it returns true. Neither the error count nor the set
// of reported texts is reset here, so a Planner serves one document only.
bool Planner::run(const JsonDocument& doc, DocumentKind kind, ScenePlan& plan) {
    const JsonNode& root = doc.root();
    if (root.type != Type::Object) {
        error(doc, root.offset, "", "expected a document object, found " + root.describe());
        return false;
    }
    // Only a document with "root" and without "objects" counts as a prefab. One with both is read
    // as a scene, where "root" is then reported as an unknown key; one with neither is told that
    // it needs "objects".
    if (kind == DocumentKind::Either)
        kind = root.find("root") && !root.find("objects") ? DocumentKind::Prefab : DocumentKind::Scene;
    isScene_ = kind == DocumentKind::Scene;
    // The outermost scope has an empty prefix, so ids written in the document itself are
    // registered just as they stand.
    Scope scope{&doc, "", {}};
    if (kind == DocumentKind::Scene) {
        checkKeys(doc, root, "", {"objects"}, "a scene document");
        const JsonNode* objects = root.find("objects");
        if (!objects) {
            error(doc, root.offset, "", "a scene document needs \"objects\": [ ... ]");
        } else if (objects->type != Type::Array) {
            error(doc, objects->offset, "/objects", "expected a list of objects, found " + objects->describe());
        } else {
            reserveObjects(*objects);
            for (std::size_t i = 0; i < objects->items.size(); ++i)
                addNode(objects->items[i], jsonPath("/objects", i), scope, -1);
        }
    } else {
        checkKeys(doc, root, "", kPrefabKeys, "a prefab document");
        checkStatement(doc, root);
        const JsonNode* top = root.find("root");
        if (!top) error(doc, root.offset, "", "a prefab document needs \"root\": { ... }");
        else addNode(*top, "/root", scope, -1);
    }
    convertFields();  // also after problems in the first pass, to report all at once
    // Rules see only a plan that converted without errors. The count is tested again afterwards,
    // so an error counted while they run refuses the plan as well, whereas warnings alone let it
    // through.
    if (errors_ == 0 && settings_.rules) runRules();
    if (errors_ > 0) return false;
    plan = std::move(plan_);
    return true;
}

// The text of the whole diagnostic is the key for dropping repeats. The count goes up for a repeat
// too, so it tells whether anything failed, not how many entries were added to the list.
void Planner::error(const JsonDocument& doc, std::uint32_t offset, std::string path, std::string message) {
    Diagnostic d = doc.diagnostic(offset, std::move(path), std::move(message));
    if (seen_.insert(d.toString()).second) out_.push_back(std::move(d));
    ++errors_;
}

// Does not touch the error count, so a document with nothing but warnings still gives a plan. The
// flag is set before the text is made, so the text compared is that of the finished diagnostic.
void Planner::warning(const JsonDocument& doc, std::uint32_t offset, std::string path, std::string message) {
    Diagnostic d = doc.diagnostic(offset, std::move(path), std::move(message));
    d.warning = true;
    if (seen_.insert(d.toString()).second) out_.push_back(std::move(d));
}

// Returns the index in the plan, or -1 when the node gave no object. The "prefab" key alone
// decides between an instance and a plain object.
int Planner::addNode(const JsonNode& n, const std::string& path, const Scope& scope, int parent) {
    if (n.type != Type::Object) {
        error(*scope.doc, n.offset, path, "expected an object, found " + n.describe());
        return -1;
    }
    return n.find("prefab") ? addInstance(n, path, scope, parent) : addObject(n, path, scope, parent);
}

// Counts the objects written out in the document, using its own stack instead of recursion. Two
// top-level objects, one of them with three children, make a count of 5. What a prefab brings in
// isn't counted, so the lists may still grow later; the result only saves reallocations.
void Planner::reserveObjects(const JsonNode& objects) {
    std::size_t count = 0;
    std::vector<const JsonNode*> lists{&objects};
    while (!lists.empty() && count < settings_.maxObjects) {
        const JsonNode* list = lists.back();
        lists.pop_back();
        for (const JsonNode& item : list->items) {
            ++count;
            const JsonNode* children = item.type == Type::Object ? item.find("children") : nullptr;
            if (children && children->type == Type::Array) lists.push_back(children);
        }
    }
    // The limit is tested between lists, not within one, so a single long list can take the count
    // past it.
    count = std::min(count, settings_.maxObjects);
    plan_.objects.reserve(count);
    raw_.reserve(count);
}

// Adds one entry to both lists, which must stay the same length as they share their indexes.
// Either list may move its elements when it grows, so callers keep the returned index and not a
// reference across a call.
int Planner::newObject(const JsonDocument& doc, const JsonNode& n, const std::string& path, int parent) {
    if (plan_.objects.size() >= settings_.maxObjects) {
        // Reported once: every later object would run into the same limit and repeat the message.
        if (!tooMany_)
            error(doc, n.offset, path, "the document makes more than " + std::to_string(settings_.maxObjects) +
                                           " objects (prefabs inside prefabs?)");
        tooMany_ = true;
        return -1;
    }
    int index = static_cast<int>(plan_.objects.size());
    plan_.objects.emplace_back();
    plan_.objects.back().parent = parent;
    raw_.push_back(RawObject{&doc, n.offset, path, {}, 0});
    if (parent >= 0) ++raw_[static_cast<std::size_t>(parent)].childCount;
    return index;
}

// The object takes its index before its children are read, which puts the parent first and its
// whole subtree directly after it. At the object limit it returns -1 and neither components nor
// children are read.
int Planner::addObject(const JsonNode& n, const std::string& path, const Scope& scope, int parent) {
    const JsonDocument& doc = *scope.doc;
    checkKeys(doc, n, path,
              {"id", "name", "tag", "active", "static", "position", "rotation", "scale", "components",
               "children"},
              "an object");
    int index = newObject(doc, n, path, parent);
    if (index < 0) return -1;
    std::string id;
    // An object whose id is refused is still made, without an id, so that the problems in the rest
    // of it are found in the same run.
    if (const JsonNode* v = n.find("id")) {
        // With the prefix "truck_a/" the id "cab" is registered as "truck_a/cab".
        if (readId(doc, *v, jsonPath(path, "id"), id))
            registerId(scope.prefix + id, index, doc, v->offset, jsonPath(path, "id"));
    }
    {
        // The reference lives only in this block, as adding children below may move the objects.
        // The default name is the id without its prefix; a "name" key read next replaces it.
        PlanObject& o = plan_.objects[static_cast<std::size_t>(index)];
        o.id = id.empty() ? std::string() : scope.prefix + id;
        o.name = id.empty() ? "GameObject" : id;
    }
    readObjectProperties(doc, n, path, index);

    if (const JsonNode* comps = n.find("components")) {
        std::string cpath = jsonPath(path, "components");
        if (comps->type != Type::Array) {
            error(doc, comps->offset, cpath, "expected a list of components, found " + comps->describe());
        } else {
            for (std::size_t i = 0; i < comps->items.size(); ++i)
                addComponent(comps->items[i], jsonPath(cpath, i), scope, index);
        }
    }
    if (const JsonNode* children = n.find("children")) {
        std::string kpath = jsonPath(path, "children");
        if (children->type != Type::Array) {
            error(doc, children->offset, kpath, "expected a list of objects, found " + children->describe());
        } else {
            for (std::size_t i = 0; i < children->items.size(); ++i)
                addNode(children->items[i], jsonPath(kpath, i), scope, index);
        }
    }
    return index;
}

// A key that is absent keeps the value the object already has. The reference stays valid
// throughout since nothing here adds an object.
void Planner::readObjectProperties(const JsonDocument& doc, const JsonNode& n, const std::string& path, int index) {
    PlanObject& o = plan_.objects[static_cast<std::size_t>(index)];
    if (const JsonNode* v = n.find("name")) readString(doc, *v, jsonPath(path, "name"), "the object's name", o.name);
    if (const JsonNode* v = n.find("tag")) readString(doc, *v, jsonPath(path, "tag"), "the object's tag", o.tag);
    if (const JsonNode* v = n.find("active")) readBool(doc, *v, jsonPath(path, "active"), "the object's active flag", o.active);
    if (const JsonNode* v = n.find("static")) readBool(doc, *v, jsonPath(path, "static"), "the object's static flag", o.isStatic);
    if (const JsonNode* v = n.find("position"))
        readVector(doc, *v, jsonPath(path, "position"), "the object's position", o.position);
    if (const JsonNode* v = n.find("rotation"))
        readVector(doc, *v, jsonPath(path, "rotation"), "the object's rotation (Euler degrees)", o.rotation);
    if (const JsonNode* v = n.find("scale")) readVector(doc, *v, jsonPath(path, "scale"), "the object's scale", o.scale);
}

// A component that is refused is added to neither list, and its error already rules out a plan, so
// the indexes of the components after it don't matter.
void Planner::addComponent(const JsonNode& n, const std::string& path, const Scope& scope, int object) {
    const JsonDocument& doc = *scope.doc;
    if (n.type != Type::Object) {
        error(doc, n.offset, path, "expected a component {\"type\": ..., \"fields\": {...}}, found " + n.describe());
        return;
    }
    checkKeys(doc, n, path, {"type", "enabled", "fields"}, "a component");
    const JsonNode* typeNode = n.find("type");
    if (!typeNode) {
        error(doc, n.offset, path, "a component needs \"type\"");
        return;
    }
    const TypeInfo* type = findType(doc, *typeNode, jsonPath(path, "type"), "the component type");
    if (!type) return;
    if (!type->create) {
        error(doc, typeNode->offset, jsonPath(path, "type"),
              "the component type " + type->name + " can't be placed in a scene (it is abstract)");
        return;
    }
    PlanComponent pc;
    pc.type = type;
    if (const JsonNode* v = n.find("enabled"))
        readBool(doc, *v, jsonPath(path, "enabled"), type->name + "'s enabled flag", pc.enabled);
    // The fields are only gathered here, with their places; the component's own field list stays
    // empty until the second pass, when every object a link may name has its index.
    RawComponent rc{&doc, n.offset, path, {}, false};
    if (const JsonNode* fields = n.find("fields")) {
        std::string fpath = jsonPath(path, "fields");
        if (fields->type != Type::Object) {
            error(doc, fields->offset, fpath, type->name + " fields: expected an object of fields, found " +
                                                  fields->describe());
        } else {
            for (const JsonMember& m : fields->members) addRawField(rc, *type, m, fpath, scope);
        }
    }
    auto& o = plan_.objects[static_cast<std::size_t>(object)];
    // Both pushes belong together: a component is found under the same index in the plan and in
    // the raw list.
    o.components.push_back(std::move(pc));
    raw_[static_cast<std::size_t>(object)].components.push_back(std::move(rc));
}

void Planner::addRawField(RawComponent& rc, const TypeInfo& type, const JsonMember& m, const std::string& base,
                 const Scope& scope) {
    std::string path = jsonPath(base, m.key);
    const FieldInfo* info = type.field(m.key);
    if (!info) {
        error(*scope.doc, m.keyOffset, path,
              type.name + " has no field " + inQuotes(m.key) + didYouMean(m.key, fieldNames(type)) +
                  " (fields: " + joinNames(fieldNames(type), 40) + ")");
        return;
    }
    // Keeps a pointer to the value inside the document, which must therefore outlive the second
    // pass. The document and id prefix go along because the scope itself is not kept with the
    // field.
    RawField f{info, &m.value, scope.doc, path, scope.prefix};
    // A field given again replaces the earlier value in its old position, so a component holds at
    // most one entry per field and the last one counts.
    for (RawField& existing : rc.fields)
        if (existing.info == info) {
            existing = std::move(f);
            return;
        }
    rc.fields.push_back(std::move(f));
}

// The first object to take an id keeps it: emplace changes nothing when the id is there already.
// Registering the same object under its id again is accepted without a message.
void Planner::registerId(const std::string& id, int object, const JsonDocument& doc, std::uint32_t offset,
                const std::string& path) {
    auto [it, added] = ids_.emplace(id, IdEntry{object, &doc, offset});
    if (added) return;
    if (it->second.object == object) return;
    auto [line, column] = it->second.doc->lineColumn(it->second.offset);
    std::string first = "line " + std::to_string(line) + ", column " + std::to_string(column);
    // A first use in another document is named with its file, since a line and column alone would
    // point into the wrong one.
    if (it->second.doc != &doc) first = it->second.doc->file() + ":" + std::to_string(line) + ":" + std::to_string(column);
    error(doc, offset, path, "the id " + inQuotes(id) + " is given twice (first at " + first + ")");
}

// Whoever teaches the planner a new key must add it to the list passed here as well, or documents
// that use it are refused.
void Planner::checkKeys(const JsonDocument& doc, const JsonNode& n, const std::string& path,
               std::initializer_list<const char*> allowed, const std::string& what) {
    for (const JsonMember& m : n.members) {
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* k) { return m.key == k; }) != allowed.end())
            continue;
        std::vector<std::string> keys(allowed.begin(), allowed.end());
        error(doc, m.keyOffset, jsonPath(path, m.key),
              "unknown key " + inQuotes(m.key) + " in " + what + didYouMean(m.key, keys) + " (keys: " +
                  joinNames(keys) + ")");
    }
}

// Writes the result only when the kind is right, so callers can pass a field that already holds
// its default and ignore the return value; the error has been counted by then.
bool Planner::readString(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what,
                std::string& out) {
    if (n.type != Type::String) {
        error(doc, n.offset, path, what + ": expected a string, found " + n.describe());
        return false;
    }
    out = n.text;
    return true;
}

bool Planner::readBool(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what, bool& out) {
    if (n.type != Type::Bool) {
        error(doc, n.offset, path, what + ": expected true or false, found " + n.describe());
        return false;
    }
    out = n.boolean;
    return true;
}

bool Planner::readVector(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what, Vec3& out) {
    if (!mb::readVec3(n, out)) {
        error(doc, n.offset, path, what + ": expected [x, y, z], found " + n.describe());
        return false;
    }
    return true;
}

// The text is stored before it is checked, so a refused id is cleared again. Callers can rely on
// an empty string meaning that there is no id.
bool Planner::readId(const JsonDocument& doc, const JsonNode& n, const std::string& path, std::string& out) {
    if (!readString(doc, n, path, "the id", out)) return false;
    if (!validId(out)) {
        error(doc, n.offset, path, "the id " + inQuotes(out) + " must be non-empty and without / : @ #");
        out.clear();
        return false;
    }
    return true;
}

// A null result has always been reported already, whether the node was no string or the name is
// not registered, so callers just give up on the component.
const TypeInfo* Planner::findType(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what) {
    std::string name;
    if (!readString(doc, n, path, what, name)) return nullptr;
    const TypeInfo* t = TypeRegistry::global().find(name);
    if (!t) error(doc, n.offset, path, "unknown component type " + inQuotes(name) + didYouMean(name, registeredTypeNames()));
    return t;
}

}  // namespace planner

// A planner is made for each call, so diagnostics already in the list from earlier documents don't
// make this one fail.
bool planDocument(const JsonDocument& doc, DocumentKind kind, const PlanSettings& settings, ScenePlan& plan,
                  std::vector<Diagnostic>& out) {
    planner::Planner planner(settings, out);
    return planner.run(doc, kind, plan);
}

}  // namespace mb
