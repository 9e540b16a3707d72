#include "data/ScenePlanner.h"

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
namespace {

using Type = JsonNode::Type;

// ---- message helpers -----------------------------------------------------------------------

std::string joinNames(const std::vector<std::string>& names, std::size_t max = 12) {
    std::string s;
    for (std::size_t i = 0; i < names.size() && i < max; ++i) s += (i ? ", " : "") + names[i];
    if (names.size() > max) s += ", ... (" + std::to_string(names.size()) + " in all)";
    return s.empty() ? "none" : s;
}

// A name from the document in a message: escaped, and cut to an excerpt when it is long.
std::string inQuotes(const std::string& s) { return quotedText(s, 80); }

std::vector<std::string> registeredTypeNames() {
    std::vector<std::string> out;
    for (const TypeInfo* t : TypeRegistry::global().all()) out.push_back(t->name);
    return out;
}

std::vector<std::string> fieldNames(const TypeInfo& t) {
    std::vector<std::string> out;
    for (const FieldInfo* f : t.allFields()) out.push_back(f->name);
    return out;
}

std::vector<std::string> operationNames(const TypeInfo& t) {
    std::vector<std::string> out;
    for (const TypeInfo* s = &t; s; s = s->base)
        for (const Operation& o : s->operations) out.push_back(o.name);
    return out;
}

std::string argKind(Operation::Arg a) {
    switch (a) {
        case Operation::Arg::None: return "no argument";
        case Operation::Arg::Int: return "an int";
        case Operation::Arg::Float: return "a float";
        case Operation::Arg::String: return "a string";
        case Operation::Arg::Object: return "a scene object (\"@id\")";
    }
    return "?";
}

// Ids name objects in links; the characters that links and scopes use are kept out of them.
bool validId(const std::string& id) {
    return !id.empty() && id.find_first_of("/:@#") == std::string::npos;
}

// Prefab names are plain file names inside prefabs/, or "levels/NAME" for a level file.
bool plainFileName(const std::string& name) {
    if (name.empty() || name[0] == '.') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != ' ')
            return false;
    return true;
}

bool validPrefabName(const std::string& name) {
    const std::string levels = kLevelPrefix;
    if (name.compare(0, levels.size(), levels) == 0) return plainFileName(name.substr(levels.size()));
    return plainFileName(name);
}

// The keys a prefab document may hold: its tree, and for a level file the level's statement.
constexpr std::initializer_list<const char*> kPrefabKeys = {"root", "statement"};

// Binding fields whose caller passes a value to operations bound without an argument.
bool callerPassesValue(const TypeInfo& component, const FieldInfo& field) {
    const TypeInfo* slider = TypeRegistry::global().find("Slider");
    return slider && component.isA(*slider) && field.name == "onValueChanged";
}

// ---- the planner ---------------------------------------------------------------------------

struct RawField {
    const FieldInfo* info = nullptr;
    const JsonNode* node = nullptr;
    const JsonDocument* doc = nullptr;
    std::string path;
    std::string scope;  // prefix of the ids its links name
};

struct RawComponent {
    const JsonDocument* doc = nullptr;
    std::uint32_t offset = 0;
    std::string path;
    std::vector<RawField> fields;
    bool bad = false;  // a field of it could not be read; its rules don't run
};

struct RawObject {
    const JsonDocument* doc = nullptr;
    std::uint32_t offset = 0;
    std::string path;
    std::vector<RawComponent> components;
    std::size_t childCount = 0;
};

struct Scope {
    const JsonDocument* doc = nullptr;
    std::string prefix;                // "" in the document itself, "truck_a/" inside an instance
    std::vector<std::string> prefabs;  // the prefabs being expanded, outermost first
};

struct IdEntry {
    int object = -1;
    const JsonDocument* doc = nullptr;
    std::uint32_t offset = 0;
};

class Planner;

class PlannedComponent final : public CheckedComponent {
public:
    PlannedComponent(Planner& planner, int object, int component)
        : planner_(planner), object_(object), component_(component) {}

    const TypeInfo& type() const override;
    const CheckedObject& object() const override;
    bool isSet(const std::string& field) const override { return find(field) != nullptr; }
    FieldValue value(const std::string& field) const override;
    const CheckedObject* linkedObject(const std::string& field, std::size_t index) const override;
    void error(const std::string& field, const std::string& message) const override;
    void warning(const std::string& field, const std::string& message) const override;
    std::vector<FieldValue> neighbourValues(const std::string& typeName, const std::string& field) const override;

private:
    const PlanField* find(const std::string& field) const;
    Planner& planner_;
    int object_;
    int component_;
};

class Planner {
public:
    static constexpr std::size_t kMaxPrefabDepth = 32;

    Planner(const PlanSettings& settings, std::vector<Diagnostic>& out) : settings_(settings), out_(out) {}

    bool run(const JsonDocument& doc, DocumentKind kind, ScenePlan& plan) {
        const JsonNode& root = doc.root();
        if (root.type != Type::Object) {
            error(doc, root.offset, "", "expected a document object, found " + root.describe());
            return false;
        }
        if (kind == DocumentKind::Either)
            kind = root.find("root") && !root.find("objects") ? DocumentKind::Prefab : DocumentKind::Scene;
        isScene_ = kind == DocumentKind::Scene;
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
        if (errors_ == 0 && settings_.rules) runRules();
        if (errors_ > 0) return false;
        plan = std::move(plan_);
        return true;
    }

    // ---- used by PlannedComponent ----
    const ScenePlan& plan() const { return plan_; }
    const RawComponent& raw(int object, int component) const {
        return raw_[static_cast<std::size_t>(object)].components[static_cast<std::size_t>(component)];
    }
    const CheckedObject& checked(int object) {
        auto it = checked_.find(object);
        if (it != checked_.end()) return it->second;
        const PlanObject& p = plan_.objects[static_cast<std::size_t>(object)];
        CheckedObject c{p.id, p.name, {}, raw_[static_cast<std::size_t>(object)].childCount};
        for (const PlanComponent& pc : p.components) c.components.push_back(pc.type);
        for (int up = p.parent; up >= 0; up = plan_.objects[static_cast<std::size_t>(up)].parent) ++c.ancestors;
        c.tag = p.tag;
        return checked_.emplace(object, std::move(c)).first->second;
    }
    FieldValue defaultValue(const TypeInfo& type, const FieldInfo& field) {
        auto& instance = defaults_[&type];
        if (!instance && type.create) instance = type.create();
        return instance ? field.get(*instance) : FieldValue();
    }
    void error(const JsonDocument& doc, std::uint32_t offset, std::string path, std::string message) {
        Diagnostic d = doc.diagnostic(offset, std::move(path), std::move(message));
        if (seen_.insert(d.toString()).second) out_.push_back(std::move(d));
        ++errors_;
    }
    // Reported, but the document still plans.
    void warning(const JsonDocument& doc, std::uint32_t offset, std::string path, std::string message) {
        Diagnostic d = doc.diagnostic(offset, std::move(path), std::move(message));
        d.warning = true;
        if (seen_.insert(d.toString()).second) out_.push_back(std::move(d));
    }

private:
    // ---- first pass: objects, components, ids, prefab instances ----

    int addNode(const JsonNode& n, const std::string& path, const Scope& scope, int parent) {
        if (n.type != Type::Object) {
            error(*scope.doc, n.offset, path, "expected an object, found " + n.describe());
            return -1;
        }
        return n.find("prefab") ? addInstance(n, path, scope, parent) : addObject(n, path, scope, parent);
    }

    // Room for the objects the document itself holds (each prefab instance counted once), so that
    // the lists of a large document don't grow by doubling.
    void reserveObjects(const JsonNode& objects) {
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
        count = std::min(count, settings_.maxObjects);
        plan_.objects.reserve(count);
        raw_.reserve(count);
    }

    int newObject(const JsonDocument& doc, const JsonNode& n, const std::string& path, int parent) {
        if (plan_.objects.size() >= settings_.maxObjects) {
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

    int addObject(const JsonNode& n, const std::string& path, const Scope& scope, int parent) {
        const JsonDocument& doc = *scope.doc;
        checkKeys(doc, n, path,
                  {"id", "name", "tag", "active", "static", "position", "rotation", "scale", "components",
                   "children"},
                  "an object");
        int index = newObject(doc, n, path, parent);
        if (index < 0) return -1;
        std::string id;
        if (const JsonNode* v = n.find("id")) {
            if (readId(doc, *v, jsonPath(path, "id"), id))
                registerId(scope.prefix + id, index, doc, v->offset, jsonPath(path, "id"));
        }
        {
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

    // name, tag, active, static and the local pose; on an instance they replace the prefab's.
    void readObjectProperties(const JsonDocument& doc, const JsonNode& n, const std::string& path, int index) {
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

    void addComponent(const JsonNode& n, const std::string& path, const Scope& scope, int object) {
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
        o.components.push_back(std::move(pc));
        raw_[static_cast<std::size_t>(object)].components.push_back(std::move(rc));
    }

    // A field of the document (or of an override) for the component; replaces an earlier value.
    void addRawField(RawComponent& rc, const TypeInfo& type, const JsonMember& m, const std::string& base,
                     const Scope& scope) {
        std::string path = jsonPath(base, m.key);
        const FieldInfo* info = type.field(m.key);
        if (!info) {
            error(*scope.doc, m.keyOffset, path,
                  type.name + " has no field " + inQuotes(m.key) + didYouMean(m.key, fieldNames(type)) +
                      " (fields: " + joinNames(fieldNames(type), 40) + ")");
            return;
        }
        RawField f{info, &m.value, scope.doc, path, scope.prefix};
        for (RawField& existing : rc.fields)
            if (existing.info == info) {
                existing = std::move(f);
                return;
            }
        rc.fields.push_back(std::move(f));
    }

    int addInstance(const JsonNode& n, const std::string& path, const Scope& scope, int parent) {
        const JsonDocument& doc = *scope.doc;
        checkKeys(doc, n, path,
                  {"prefab", "id", "name", "tag", "active", "static", "position", "rotation", "scale", "overrides"},
                  "a prefab instance");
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
        if (scope.prefabs.size() >= kMaxPrefabDepth) {
            error(doc, nameNode.offset, prefabPath,
                  "prefabs are nested more than " + std::to_string(kMaxPrefabDepth) + " deep");
            return -1;
        }
        if (std::find(scope.prefabs.begin(), scope.prefabs.end(), name) != scope.prefabs.end()) {
            std::string chain;
            for (const std::string& p : scope.prefabs) chain += p + " -> ";
            error(doc, nameNode.offset, prefabPath, "prefab cycle: " + chain + name);
            return -1;
        }
        std::shared_ptr<const JsonDocument> prefab = loadPrefab(name);
        if (!prefab) {
            if (!prefabErrors_.count(name))
                error(doc, nameNode.offset, prefabPath, "unknown prefab " + inQuotes(name) + " (no " + prefabFile(name) + ")");
            else
                error(doc, nameNode.offset, prefabPath, "the prefab " + inQuotes(name) + " can't be read");
            return -1;
        }
        const JsonNode& proot = prefab->root();
        const JsonNode* top = proot.type == Type::Object ? proot.find("root") : nullptr;
        if (!top) {
            error(*prefab, proot.offset, "", "a prefab document needs \"root\": { ... }");
            return -1;
        }
        checkKeys(*prefab, proot, "", kPrefabKeys, "a prefab document");

        std::string id;
        if (const JsonNode* v = n.find("id")) readId(doc, *v, jsonPath(path, "id"), id);
        std::string scoped = id.empty() ? "#" + std::to_string(++anonymous_) : scope.prefix + id;
        Scope inner{prefab.get(), scoped + "/", scope.prefabs};
        inner.prefabs.push_back(name);
        int root = addNode(*top, "/root", inner, parent);
        if (root < 0) return -1;
        if (!id.empty()) {
            registerId(scoped, root, doc, n.find("id")->offset, jsonPath(path, "id"));
            plan_.objects[static_cast<std::size_t>(root)].id = scoped;
        }
        readObjectProperties(doc, n, path, root);
        if (const JsonNode* overrides = n.find("overrides"))
            applyOverrides(*overrides, jsonPath(path, "overrides"), scope, inner, root, name);
        return root;
    }

    // {"cab:Renderer": {"material": "red"}, "Rigidbody": {"mass": 2}}: fields of the first
    // component of the type on the object of that id in the prefab (the root without an id).
    void applyOverrides(const JsonNode& n, const std::string& path, const Scope& outer, const Scope& inner, int root,
                        const std::string& prefab) {
        const JsonDocument& doc = *outer.doc;
        if (n.type != Type::Object) {
            error(doc, n.offset, path, "expected overrides {\"id:Type\": {fields}}, found " + n.describe());
            return;
        }
        for (const JsonMember& m : n.members) {
            std::string mpath = jsonPath(path, m.key);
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
            const TypeInfo& actual = *plan_.objects[static_cast<std::size_t>(object)].components[static_cast<std::size_t>(k)].type;
            RawComponent& rc = raw_[static_cast<std::size_t>(object)].components[static_cast<std::size_t>(k)];
            for (const JsonMember& f : m.value.members) addRawField(rc, actual, f, mpath, outer);
        }
    }

    std::shared_ptr<const JsonDocument> loadPrefab(const std::string& name) {
        auto it = prefabs_.find(name);
        if (it != prefabs_.end()) return it->second;
        std::shared_ptr<const JsonDocument> doc;
        if (settings_.prefab) {
            std::vector<Diagnostic> errors;
            doc = settings_.prefab(name, errors);
            if (!errors.empty()) prefabErrors_.insert(name);
            for (Diagnostic& d : errors) {
                if (seen_.insert(d.toString()).second) out_.push_back(std::move(d));
                ++errors_;
            }
        }
        prefabs_[name] = doc;
        return doc;
    }

    void registerId(const std::string& id, int object, const JsonDocument& doc, std::uint32_t offset,
                    const std::string& path) {
        auto [it, added] = ids_.emplace(id, IdEntry{object, &doc, offset});
        if (added) return;
        if (it->second.object == object) return;
        auto [line, column] = it->second.doc->lineColumn(it->second.offset);
        std::string first = "line " + std::to_string(line) + ", column " + std::to_string(column);
        if (it->second.doc != &doc) first = it->second.doc->file() + ":" + std::to_string(line) + ":" + std::to_string(column);
        error(doc, offset, path, "the id " + inQuotes(id) + " is given twice (first at " + first + ")");
    }

    // The ids directly in the scope of `prefix`, collected once per scope (again only when ids
    // were added since): a document with many broken links asks for the same scope many times.
    const std::vector<std::string>& idsInScope(const std::string& prefix) {
        ScopeIds& scope = scopeIds_[prefix];
        if (scope.stamp == ids_.size() && !scope.ids.empty()) return scope.ids;
        scope.ids.clear();
        for (auto it = ids_.lower_bound(prefix); it != ids_.end(); ++it) {
            const std::string& id = it->first;
            if (id.compare(0, prefix.size(), prefix) != 0) break;
            if (id.find('/', prefix.size()) == std::string::npos) scope.ids.push_back(id.substr(prefix.size()));
        }
        scope.stamp = ids_.size();
        return scope.ids;
    }

    std::string didYouMean(const std::string& name, const std::vector<std::string>& candidates) {
        return hints_.didYouMean(name, candidates);
    }

    // ---- second pass: field values and links ----

    void convertFields() {
        for (std::size_t i = 0; i < plan_.objects.size(); ++i) {
            PlanObject& o = plan_.objects[i];
            for (std::size_t k = 0; k < o.components.size(); ++k) {
                PlanComponent& pc = o.components[k];
                RawComponent& rc = raw_[i].components[k];
                std::vector<const FieldInfo*> order = pc.type->allFields();
                auto rank = [&](const FieldInfo* f) {
                    return std::find(order.begin(), order.end(), f) - order.begin();
                };
                std::sort(rc.fields.begin(), rc.fields.end(),
                          [&](const RawField& a, const RawField& b) { return rank(a.info) < rank(b.info); });
                for (const RawField& f : rc.fields) {
                    PlanField out;
                    out.info = f.info;
                    std::size_t before = errors_;
                    Context ctx{f, *pc.type};
                    convert(*f.node, f.info->type, ctx, f.path, out.value, out.hasLinks);
                    if (errors_ != before) rc.bad = true;
                    else pc.fields.push_back(std::move(out));
                }
            }
        }
    }

    struct Context {
        const RawField& field;
        const TypeInfo& component;
        std::string what() const { return component.name + "." + field.info->name; }
    };

    void fail(const Context& c, const JsonNode& n, const std::string& path, const std::string& message) {
        error(*c.field.doc, n.offset, path, c.what() + ": " + message);
    }
    void expected(const Context& c, const JsonNode& n, const std::string& path, const std::string& what) {
        fail(c, n, path, "expected " + what + ", found " + n.describe());
    }

    void convert(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanValue& out,
                 bool& links) {
        switch (type.kind) {
            case FieldKind::Bool:
                if (n.type != Type::Bool) return expected(c, n, path, "true or false");
                out.value = FieldValue(n.boolean);
                return;
            case FieldKind::Int:
                if (n.type != Type::Int || n.integer < std::numeric_limits<std::int32_t>::min() ||
                    n.integer > std::numeric_limits<std::int32_t>::max())
                    return expected(c, n, path, "an int");
                out.value = FieldValue(static_cast<std::int32_t>(n.integer));
                return;
            case FieldKind::Float:
                if (!isFloat(n)) return expected(c, n, path, "a float");
                out.value = FieldValue(static_cast<float>(n.number));
                return;
            case FieldKind::String:
                if (n.type != Type::String)
                    return expected(c, n, path, type.choices.empty() ? "a string" : "one of " + joinNames(type.choices, 40));
                if (!type.choices.empty() &&
                    std::find(type.choices.begin(), type.choices.end(), n.text) == type.choices.end())
                    return fail(c, n, path, "expected one of " + joinNames(type.choices, 40) + ", found " + n.describe() +
                                                didYouMean(n.text, type.choices));
                out.value = FieldValue(n.text);
                return;
            case FieldKind::Vec3: {
                Vec3 v;
                if (!mb::readVec3(n, v)) return expected(c, n, path, type.describe());
                out.value = FieldValue(v);
                return;
            }
            case FieldKind::Color: {
                Color col;
                if (!mb::readColor(n, col))
                    return expected(c, n, path, "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"");
                out.value = FieldValue(col);
                return;
            }
            case FieldKind::Object:
            case FieldKind::Component: {
                PlanLink link;
                if (resolveLink(n, type, c, path, link)) {
                    out.value = link;
                    links = true;
                }
                return;
            }
            case FieldKind::AudioClip: return asset(n, c, path, "audio clip", out, &Assets::clip, &Assets::clipNames);
            case FieldKind::Material:
                return asset(n, c, path, "material", out, &Assets::material, &Assets::materialNames);
            case FieldKind::Texture: return asset(n, c, path, "texture", out, &Assets::texture, &Assets::textureNames);
            case FieldKind::Binding: {
                PlanBinding b;
                if (resolveBinding(n, c, path, b)) {
                    out.value = std::move(b);
                    links = true;
                }
                return;
            }
            case FieldKind::List: {
                if (n.type == Type::Object && n.find("fromLevels")) return fromLevels(n, type, c, path, out);
                if (n.type != Type::Array) return expected(c, n, path, type.describe());
                std::vector<PlanValue> items(n.items.size());
                for (std::size_t i = 0; i < n.items.size(); ++i)
                    convert(n.items[i], *type.element, c, jsonPath(path, i), items[i], links);
                out.value = std::move(items);
                return;
            }
        }
    }

    // {"fromLevels": "statement"}: the statements of the level files levels/level01 ... in order,
    // one per level of the build list.
    void fromLevels(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanValue& out) {
        checkKeys(*c.field.doc, n, path, {"fromLevels"}, "a list taken from the level files");
        const JsonNode& what = *n.find("fromLevels");
        std::string wpath = jsonPath(path, "fromLevels");
        if (what.type != Type::String || what.text != "statement")
            return fail(c, what, wpath, "expected \"statement\" (what to take from each level file), found " + what.describe());
        if (type.element->kind != FieldKind::String || !type.element->choices.empty())
            return fail(c, n, path, "only a list of strings can take the levels' statements");
        int count = settings_.context.levelCount;
        if (count <= 0)
            return fail(c, n, path, "the levels' statements need \"levelCount\" in build.json");
        std::vector<PlanValue> items(static_cast<std::size_t>(count));
        // The first few levels without a statement are told one by one, the rest in one line.
        constexpr int kTold = 5;
        std::vector<int> without;
        for (int level = 1; level <= count; ++level) {
            std::string name = levelPrefabName(level);
            std::shared_ptr<const JsonDocument> file = loadPrefab(name);
            const JsonNode* statement = file && file->root().type == Type::Object ? file->root().find("statement") : nullptr;
            if (!statement || statement->type != Type::String) {
                without.push_back(level);
                if (without.size() <= kTold)
                    fail(c, n, path,
                         "level " + std::to_string(level) + " has no statement (" + prefabFile(name) +
                             (file ? " needs \"statement\": \"...\")" : " is missing or can't be read)"));
                continue;
            }
            items[static_cast<std::size_t>(level - 1)].value = FieldValue(statement->text);
        }
        if (without.size() > kTold)
            fail(c, n, path,
                 std::to_string(without.size() - kTold) + " more levels have no statement (levels " +
                     std::to_string(without[kTold]) + " to " + std::to_string(without.back()) + ")");
        out.value = std::move(items);
    }

    // A level file's statement is a text.
    void checkStatement(const JsonDocument& doc, const JsonNode& root) {
        const JsonNode* statement = root.find("statement");
        if (statement && statement->type != Type::String)
            error(doc, statement->offset, "/statement", "the level's statement: expected a string, found " + statement->describe());
    }

    template <class Find, class Names>
    void asset(const JsonNode& n, const Context& c, const std::string& path, const std::string& kind, PlanValue& out,
               Find find, Names names) {
        using Ptr = decltype((std::declval<const Assets&>().*find)(std::string()));
        if (n.type == Type::Null) {
            out.value = FieldValue(Ptr());
            return;
        }
        if (n.type != Type::String) return expected(c, n, path, "the name of an asset (" + kind + "), or null");
        Ptr found = settings_.assets ? (settings_.assets->*find)(n.text) : Ptr();
        if (!found) {
            std::vector<std::string> known = settings_.assets ? (settings_.assets->*names)() : std::vector<std::string>();
            return fail(c, n, path,
                        "unknown " + kind + " " + inQuotes(n.text) + didYouMean(n.text, known) + " (the " + kind +
                            "s of assets.json: " + joinNames(known) + ")");
        }
        out.value = FieldValue(found);
    }

    // "@id" or "@id:Type", resolved in the scope of the document that wrote it.
    bool resolveLink(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanLink& out) {
        out.toComponent = type.kind != FieldKind::Object;
        if (n.type == Type::Null) return true;  // an unset link
        if (n.type != Type::String || n.text.size() < 2 || n.text[0] != '@') {
            expected(c, n, path, type.describe() + " or null");
            return false;
        }
        std::string id = n.text.substr(1);
        std::string typeName;
        if (std::size_t colon = id.rfind(':'); colon != std::string::npos) {
            typeName = id.substr(colon + 1);
            id = id.substr(0, colon);
        }
        int object = findObject(n, c, path, id);
        if (object < 0) return false;
        out.object = object;
        if (type.kind == FieldKind::Object) {
            if (!typeName.empty()) {
                fail(c, n, path, "expected a link to a scene object (\"@" + id + "\"), found the component link " + inQuotes(n.text));
                return false;
            }
            return true;
        }
        const TypeInfo* wanted = type.componentType;
        const TypeInfo* named = wanted;
        if (!typeName.empty()) {
            named = TypeRegistry::global().find(typeName);
            if (!named) {
                fail(c, n, path, "unknown component type " + inQuotes(typeName) + " in the link " + inQuotes(n.text) +
                                     didYouMean(typeName, registeredTypeNames()));
                return false;
            }
            if (wanted && !named->isA(*wanted) && !wanted->isA(*named)) {
                fail(c, n, path, "expected a link to " + wanted->name + ", found a link to " + named->name);
                return false;
            }
        }
        int k = componentOf(object, *named, wanted);
        if (k < 0) {
            std::string want = named->name;
            if (wanted && named != wanted && !named->isA(*wanted)) want += " that is also a " + wanted->name;
            fail(c, n, path, "the object " + objectLabel(object) + " has no " + want + componentList(object));
            return false;
        }
        out.component = k;
        return true;
    }

    int findObject(const JsonNode& n, const Context& c, const std::string& path, const std::string& id) {
        const std::string& scope = c.field.scope;
        auto it = ids_.find(scope + id);
        if (it != ids_.end()) return it->second.object;
        std::string where = scope.empty() ? "" : " in this prefab";
        fail(c, n, path, "no object has the id " + inQuotes(id) + where + didYouMean(id, idsInScope(scope)));
        return -1;
    }

    // The first component on the object that is a `named` and a `wanted` (when given).
    int componentOf(int object, const TypeInfo& named, const TypeInfo* wanted) const {
        const auto& comps = plan_.objects[static_cast<std::size_t>(object)].components;
        for (std::size_t k = 0; k < comps.size(); ++k)
            if (comps[k].type->isA(named) && (!wanted || comps[k].type->isA(*wanted))) return static_cast<int>(k);
        return -1;
    }

    // "@truck_a/cab"; inside an instance without an id, the id as its prefab writes it.
    std::string objectLabel(int object) const {
        const PlanObject& o = plan_.objects[static_cast<std::size_t>(object)];
        if (o.id.empty()) return inQuotes(o.name);
        std::string id = o.id;
        while (!id.empty() && id[0] == '#' && id.find('/') != std::string::npos) id = id.substr(id.find('/') + 1);
        return "@" + id;
    }

    std::string componentList(int object) const {
        std::vector<std::string> names;
        for (const PlanComponent& pc : plan_.objects[static_cast<std::size_t>(object)].components)
            names.push_back(pc.type->name);
        return names.empty() ? " (it has no components)" : " (it has " + joinNames(names) + ")";
    }

    // {"target": "@id", "call": "Type.operation", "arg": 3}
    bool resolveBinding(const JsonNode& n, const Context& c, const std::string& path, PlanBinding& out) {
        if (n.type != Type::Object) {
            expected(c, n, path, "a binding {\"target\": \"@id\", \"call\": \"Type.operation\"}");
            return false;
        }
        std::size_t before = errors_;
        checkKeys(*c.field.doc, n, path, {"target", "call", "arg"}, "a binding");
        const JsonNode* target = n.find("target");
        const JsonNode* call = n.find("call");
        if (!target || !call) {
            fail(c, n, path, std::string("a binding needs ") + (!target ? "\"target\"" : "\"call\"") +
                                 " ({\"target\": \"@id\", \"call\": \"Type.operation\"})");
            return false;
        }
        std::string tpath = jsonPath(path, "target");
        if (target->type != Type::String || target->text.size() < 2 || target->text[0] != '@' ||
            target->text.find(':') != std::string::npos) {
            expected(c, *target, tpath, "the target object \"@id\" (the type goes in \"call\")");
            return false;
        }
        int object = findObject(*target, c, tpath, target->text.substr(1));
        if (object < 0) return false;

        std::string cpath = jsonPath(path, "call");
        std::size_t dot = call->type == Type::String ? call->text.find('.') : std::string::npos;
        if (dot == std::string::npos || dot == 0 || dot + 1 == call->text.size()) {
            expected(c, *call, cpath, "\"Type.operation\"");
            return false;
        }
        std::string typeName = call->text.substr(0, dot);
        std::string opName = call->text.substr(dot + 1);
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type) {
            fail(c, *call, cpath, "unknown component type " + inQuotes(typeName) + didYouMean(typeName, registeredTypeNames()));
            return false;
        }
        if (componentOf(object, *type, nullptr) < 0) {
            fail(c, *call, cpath, "the target " + objectLabel(object) + " has no " + type->name + componentList(object));
            return false;
        }
        const Operation* op = type->operation(opName);
        if (!op) {
            fail(c, *call, cpath, type->name + " has no operation " + inQuotes(opName) +
                                      didYouMean(opName, operationNames(*type)) + " (operations: " +
                                      joinNames(operationNames(*type), 40) + ")");
            return false;
        }
        out.object = object;
        out.type = typeName;
        out.operation = opName;

        const JsonNode* arg = n.find("arg");
        std::string what = type->name + "." + opName;
        if (!arg) {
            bool passed = callerPassesValue(c.component, *c.field.info);
            bool fine = op->arg == Operation::Arg::None ||
                        (passed && (op->arg == Operation::Arg::Int || op->arg == Operation::Arg::Float));
            if (!fine) {
                fail(c, n, path, what + " takes " + argKind(op->arg) + "; give it as \"arg\"");
                return false;
            }
            return errors_ == before;
        }
        std::string apath = jsonPath(path, "arg");
        switch (op->arg) {
            case Operation::Arg::None:
                fail(c, *arg, apath, what + " takes no argument, found " + arg->describe());
                return false;
            case Operation::Arg::Int:
                if (arg->type != Type::Int || arg->integer < std::numeric_limits<int>::min() ||
                    arg->integer > std::numeric_limits<int>::max()) {
                    fail(c, *arg, apath, what + " takes an int, found " + arg->describe());
                    return false;
                }
                out.arg = static_cast<int>(arg->integer);
                break;
            case Operation::Arg::Float:
                if (!isFloat(*arg)) {
                    fail(c, *arg, apath, what + " takes a float, found " + arg->describe());
                    return false;
                }
                out.arg = static_cast<float>(arg->number);
                break;
            case Operation::Arg::String:
                if (arg->type != Type::String) {
                    fail(c, *arg, apath, what + " takes a string, found " + arg->describe());
                    return false;
                }
                out.arg = arg->text;
                break;
            case Operation::Arg::Object: {
                if (arg->type != Type::String || arg->text.size() < 2 || arg->text[0] != '@' ||
                    arg->text.find(':') != std::string::npos) {
                    fail(c, *arg, apath, what + " takes a scene object \"@id\", found " + arg->describe());
                    return false;
                }
                int argObject = findObject(*arg, c, apath, arg->text.substr(1));
                if (argObject < 0) return false;
                out.argObject = argObject;
                break;
            }
        }
        return errors_ == before;
    }

    // ---- rules ----

    void runRules() {
        CheckContext context = settings_.context;
        context.scene = isScene_;
        for (const PlanObject& o : plan_.objects) context.tags.insert(o.tag);
        std::vector<bool> active(plan_.objects.size());
        for (std::size_t i = 0; i < plan_.objects.size(); ++i) {
            const PlanObject& o = plan_.objects[i];
            active[i] = o.active && (o.parent < 0 || active[static_cast<std::size_t>(o.parent)]);
            if (active[i]) context.activeObjects.push_back(checked(static_cast<int>(i)));
        }
        for (const PlanObject& o : plan_.objects)
            for (const PlanComponent& c : o.components)
                for (const TypeInfo* t = c.type; t; t = t->base) context.types.insert(t->name);
        for (std::size_t i = 0; i < plan_.objects.size(); ++i)
            for (std::size_t k = 0; k < plan_.objects[i].components.size(); ++k) {
                if (raw_[i].components[k].bad) continue;
                PlannedComponent pc(*this, static_cast<int>(i), static_cast<int>(k));
                settings_.rules->run(pc, context);
            }
    }

    // ---- small readers ----

    void checkKeys(const JsonDocument& doc, const JsonNode& n, const std::string& path,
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

    bool readString(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what,
                    std::string& out) {
        if (n.type != Type::String) {
            error(doc, n.offset, path, what + ": expected a string, found " + n.describe());
            return false;
        }
        out = n.text;
        return true;
    }

    bool readBool(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what, bool& out) {
        if (n.type != Type::Bool) {
            error(doc, n.offset, path, what + ": expected true or false, found " + n.describe());
            return false;
        }
        out = n.boolean;
        return true;
    }

    bool readVector(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what, Vec3& out) {
        if (!mb::readVec3(n, out)) {
            error(doc, n.offset, path, what + ": expected [x, y, z], found " + n.describe());
            return false;
        }
        return true;
    }

    bool readId(const JsonDocument& doc, const JsonNode& n, const std::string& path, std::string& out) {
        if (!readString(doc, n, path, "the id", out)) return false;
        if (!validId(out)) {
            error(doc, n.offset, path, "the id " + inQuotes(out) + " must be non-empty and without / : @ #");
            out.clear();
            return false;
        }
        return true;
    }

    const TypeInfo* findType(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what) {
        std::string name;
        if (!readString(doc, n, path, what, name)) return nullptr;
        const TypeInfo* t = TypeRegistry::global().find(name);
        if (!t) error(doc, n.offset, path, "unknown component type " + inQuotes(name) + didYouMean(name, registeredTypeNames()));
        return t;
    }

private:
    const PlanSettings& settings_;
    std::vector<Diagnostic>& out_;
    std::set<std::string> seen_;
    std::size_t errors_ = 0;
    ScenePlan plan_;
    std::vector<RawObject> raw_;
    std::map<std::string, IdEntry> ids_;  // ordered, so that the ids of one scope are neighbours
    struct ScopeIds {
        std::size_t stamp = 0;  // the number of ids when they were collected
        std::vector<std::string> ids;
    };
    std::map<std::string, ScopeIds> scopeIds_;
    NameHint hints_;
    std::map<std::string, std::shared_ptr<const JsonDocument>> prefabs_;
    std::set<std::string> prefabErrors_;
    int anonymous_ = 0;
    bool tooMany_ = false;
    std::map<int, CheckedObject> checked_;
    bool isScene_ = false;
    std::map<const TypeInfo*, std::unique_ptr<Component>> defaults_;
};

// ---- PlannedComponent ----

const TypeInfo& PlannedComponent::type() const {
    return *planner_.plan().objects[static_cast<std::size_t>(object_)].components[static_cast<std::size_t>(component_)].type;
}

const CheckedObject& PlannedComponent::object() const { return planner_.checked(object_); }

const PlanField* PlannedComponent::find(const std::string& field) const {
    const PlanComponent& pc =
        planner_.plan().objects[static_cast<std::size_t>(object_)].components[static_cast<std::size_t>(component_)];
    for (const PlanField& f : pc.fields)
        if (f.info->name == field) return &f;
    return nullptr;
}

FieldValue PlannedComponent::value(const std::string& field) const {
    if (const PlanField* f = find(field)) return toFieldValue(f->value, nullptr);
    const FieldInfo* info = type().field(field);
    if (!info) {
        error(field, "a check rule of " + type().name + " names the field \"" + field + "\", which " + type().name +
                         " does not have");
        return FieldValue();
    }
    return planner_.defaultValue(type(), *info);
}

const CheckedObject* PlannedComponent::linkedObject(const std::string& field, std::size_t index) const {
    const PlanField* f = find(field);
    if (!f) return nullptr;
    const PlanValue* v = &f->value;
    if (const auto* list = std::get_if<std::vector<PlanValue>>(&v->value)) {
        if (index >= list->size()) return nullptr;
        v = &(*list)[index];
    }
    int object = -1;
    if (const auto* link = std::get_if<PlanLink>(&v->value)) object = link->object;
    else if (const auto* binding = std::get_if<PlanBinding>(&v->value)) object = binding->object;
    return object < 0 ? nullptr : &planner_.checked(object);
}

std::vector<FieldValue> PlannedComponent::neighbourValues(const std::string& typeName, const std::string& field) const {
    std::vector<FieldValue> out;
    const PlanObject& o = planner_.plan().objects[static_cast<std::size_t>(object_)];
    for (std::size_t k = 0; k < o.components.size(); ++k) {
        bool kind = false;
        for (const TypeInfo* t = o.components[k].type; t && !kind; t = t->base) kind = t->name == typeName;
        if (!kind) continue;
        PlannedComponent neighbour(planner_, object_, static_cast<int>(k));
        if (neighbour.type().field(field)) out.push_back(neighbour.value(field));
    }
    return out;
}

void PlannedComponent::error(const std::string& field, const std::string& message) const {
    const RawComponent& rc = planner_.raw(object_, component_);
    for (const RawField& f : rc.fields)
        if (f.info->name == field) return planner_.error(*f.doc, f.node->offset, f.path, message);
    planner_.error(*rc.doc, rc.offset, rc.path, message);
}

void PlannedComponent::warning(const std::string& field, const std::string& message) const {
    const RawComponent& rc = planner_.raw(object_, component_);
    for (const RawField& f : rc.fields)
        if (f.info->name == field) return planner_.warning(*f.doc, f.node->offset, f.path, message);
    planner_.warning(*rc.doc, rc.offset, rc.path, message);
}

}  // namespace

bool planDocument(const JsonDocument& doc, DocumentKind kind, const PlanSettings& settings, ScenePlan& plan,
                  std::vector<Diagnostic>& out) {
    Planner planner(settings, out);
    return planner.run(doc, kind, plan);
}

}  // namespace mb
