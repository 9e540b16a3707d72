// Prefab instances in a planned document: the prefab's objects under the instance's scope, and the
// instance's overrides of their fields.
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

namespace mb::planner {

namespace {

// Prefab names are plain file names inside prefabs/, or "levels/NAME" for a level file.
bool plainFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and "..", and the loop below refuses slashes, so a name
    // can't point to another folder.
    if (name.empty() || name[0] == '.') return false;
    // The cast matters where char is signed: isalnum is undefined for negative values, which bytes
    // of non-ASCII text would give.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != ' ')
            return false;
    return true;
}

bool validPrefabName(const std::string& name) {
    const std::string levels = kLevelPrefix;
    // After the level prefix the rest has to be a plain name too, so a further folder such as
    // "levels/a/b" is refused.
    if (name.compare(0, levels.size(), levels) == 0) return plainFileName(name.substr(levels.size()));
    return plainFileName(name);
}

}  // namespace

// Returns the index of the instance's root object, or -1 when the prefab can't be expanded. The
// order matters: the prefab's tree is added first, then the instance's own properties replace
// those of its root, and the overrides come last because they look up ids and components that the
// tree created.
int Planner::addInstance(const JsonNode& n, const std::string& path, const Scope& scope, int parent) {
    const JsonDocument& doc = *scope.doc;
    checkKeys(doc, n, path,
              {"prefab", "id", "name", "tag", "active", "static", "position", "rotation", "scale", "overrides"},
              "a prefab instance");
    // The caller must pass a node that has a "prefab" key; the result of find is used directly.
    const JsonNode& nameNode = *n.find("prefab");
    std::string prefabPath = jsonPath(path, "prefab");
    std::string name;
    if (!readString(doc, nameNode, prefabPath, "the prefab name", name)) return -1;
    if (!validPrefabName(name)) {
        error(doc, nameNode.offset, prefabPath,
              "the prefab name " + inQuotes(name) +
                  " is not a plain file name (letters, digits, _ - . and spaces, after \"levels/\" for a level)");
        return -1;
    }
    // The list holds the prefabs now being expanded, so with a limit of 32 an instance met inside
    // 32 open prefabs is refused.
    if (scope.prefabs.size() >= kMaxPrefabDepth) {
        error(doc, nameNode.offset, prefabPath,
              "prefabs are nested more than " + std::to_string(kMaxPrefabDepth) + " deep");
        return -1;
    }
    // Only the open chain is compared, so one prefab may be used many times side by side. If a
    // holds b and b holds a, the message reads "a -> b -> a".
    if (std::find(scope.prefabs.begin(), scope.prefabs.end(), name) != scope.prefabs.end()) {
        std::string chain;
        for (const std::string& p : scope.prefabs) chain += p + " -> ";
        error(doc, nameNode.offset, prefabPath, "prefab cycle: " + chain + name);
        return -1;
    }
    // Raw fields keep plain pointers to nodes of this document until the second pass. The shared
    // pointer in prefabs_ keeps them valid after this local one is gone.
    std::shared_ptr<const JsonDocument> prefab = loadPrefab(name);
    if (!prefab) {
        // A name in prefabErrors_ has had its loading errors reported; a null result without them
        // means that no such prefab was found.
        if (!prefabErrors_.count(name))
            error(doc, nameNode.offset, prefabPath, "unknown prefab " + inQuotes(name) + " (no " + prefabFile(name) + ")");
        else
            error(doc, nameNode.offset, prefabPath, "the prefab " + inQuotes(name) + " can't be read");
        return -1;
    }
    const JsonNode& proot = prefab->root();
    const JsonNode* top = proot.type == Type::Object ? proot.find("root") : nullptr;
    if (!top) {
        // From here a fault inside the prefab is reported against the prefab's own document and
        // offsets, not the instance's.
        error(*prefab, proot.offset, "", "a prefab document needs \"root\": { ... }");
        return -1;
    }
    checkKeys(*prefab, proot, "", kPrefabKeys, "a prefab document");

    std::string id;
    if (const JsonNode* v = n.find("id")) readId(doc, *v, jsonPath(path, "id"), id);
    // With the id "truck" in the scope "yard/", the instance is "yard/truck" and its objects lie
    // under "yard/truck/". Without an id it gets "#1", "#2" and so on; the counter serves the
    // whole run, so these need no outer prefix.
    std::string scoped = id.empty() ? "#" + std::to_string(++anonymous_) : scope.prefix + id;
    // The chain is copied, so adding this prefab to it does not affect instances that follow in
    // the outer scope.
    Scope inner{prefab.get(), scoped + "/", scope.prefabs};
    inner.prefabs.push_back(name);
    int root = addNode(*top, "/root", inner, parent);
    if (root < 0) return -1;
    // The root can be registered only now that its index is known. Its id in the plan becomes the
    // instance's, in place of any the prefab gave it. A filled id also means that the "id" key
    // exists, so the find below has a result.
    if (!id.empty()) {
        registerId(scoped, root, doc, n.find("id")->offset, jsonPath(path, "id"));
        plan_.objects[static_cast<std::size_t>(root)].id = scoped;
    }
    readObjectProperties(doc, n, path, root);
    if (const JsonNode* overrides = n.find("overrides"))
        applyOverrides(*overrides, jsonPath(path, "overrides"), scope, inner, root, name);
    return root;
}

void Planner::applyOverrides(const JsonNode& n, const std::string& path, const Scope& outer, const Scope& inner, int root,
                    const std::string& prefab) {
    const JsonDocument& doc = *outer.doc;
    if (n.type != Type::Object) {
        error(doc, n.offset, path, "expected overrides {\"id:Type\": {fields}}, found " + n.describe());
        return;
    }
    // A faulty override is reported and skipped, and the rest are still applied.
    for (const JsonMember& m : n.members) {
        std::string mpath = jsonPath(path, m.key);
        // "cab:Renderer" splits into the id "cab" and the type "Renderer". A key without a colon,
        // or with nothing before it, addresses the prefab's root.
        std::size_t colon = m.key.find(':');
        std::string id = colon == std::string::npos ? std::string() : m.key.substr(0, colon);
        std::string typeName = colon == std::string::npos ? m.key : m.key.substr(colon + 1);
        int object = root;
        if (!id.empty()) {
            auto it = ids_.find(inner.prefix + id);
            if (it == ids_.end()) {
                error(doc, m.keyOffset, mpath,
                      "the prefab " + inQuotes(prefab) + " has no object with the id " + inQuotes(id) +
                          didYouMean(id, idsInScope(inner.prefix)));
                continue;
            }
            object = it->second.object;
        }
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type) {
            error(doc, m.keyOffset, mpath,
                  "unknown component type " + inQuotes(typeName) + didYouMean(typeName, registeredTypeNames()) +
                      " (an override is \"id:Type\", or \"Type\" for the prefab's root)");
            continue;
        }
        int k = componentOf(object, *type, nullptr);
        if (k < 0) {
            error(doc, m.keyOffset, mpath,
                  "the object " + objectLabel(object) + " of the prefab " + inQuotes(prefab) + " has no " +
                      type->name + componentList(object));
            continue;
        }
        if (m.value.type != Type::Object) {
            error(doc, m.value.offset, mpath, "expected an object of " + type->name + " fields, found " + m.value.describe());
            continue;
        }
        // The key may name a base type, so fields are looked up in the component's actual type.
        // raw_ and plan_.objects must stay parallel, because the same indices serve both.
        const TypeInfo& actual = *plan_.objects[static_cast<std::size_t>(object)].components[static_cast<std::size_t>(k)].type;
        RawComponent& rc = raw_[static_cast<std::size_t>(object)].components[static_cast<std::size_t>(k)];
        // The outer scope goes along because the instance's document wrote these values, so links
        // in them name its ids and not the prefab's.
        for (const JsonMember& f : m.value.members) addRawField(rc, actual, f, mpath, outer);
    }
}

// A null result is cached too, so a prefab that fails is loaded, and its errors counted, once per
// run however many instances use it.
std::shared_ptr<const JsonDocument> Planner::loadPrefab(const std::string& name) {
    auto it = prefabs_.find(name);
    if (it != prefabs_.end()) return it->second;
    std::shared_ptr<const JsonDocument> doc;
    // Without a loader in the settings, doc stays null and callers treat the prefab as unknown.
    if (settings_.prefab) {
        std::vector<Diagnostic> errors;
        doc = settings_.prefab(name, errors);
        if (!errors.empty()) prefabErrors_.insert(name);
        for (Diagnostic& d : errors) {
            // A diagnostic whose text was already listed is not listed again, but it still counts
            // as an error. Its text is taken before the move empties it.
            if (seen_.insert(d.toString()).second) out_.push_back(std::move(d));
            ++errors_;
        }
    }
    prefabs_[name] = doc;
    return doc;
}

}  // namespace mb::planner
