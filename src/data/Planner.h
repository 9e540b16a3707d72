#pragma once
// The inside of the scene planner (see ScenePlanner.h), shared by its files: the raw objects of the
// first pass, the planner itself and the helpers of its messages. Nothing outside the planner
// includes it.
//
//   ScenePlanner.cpp  the run, the first pass (objects, components, ids) and the small readers
//   PlanPrefabs.cpp   prefab instances and their overrides
//   PlanValues.cpp    the second pass: field values, assets, level statements
//   PlanLinks.cpp     links and bindings
//   PlanChecks.cpp    the check rules, through the components as planned
//   PlanHints.cpp     the "did you mean" hints and the names messages list

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/NameHint.h"
#include "data/ScenePlanner.h"

namespace mb::planner {

using Type = JsonNode::Type;

// ---- message helpers (PlanHints.cpp) ----

std::string joinNames(const std::vector<std::string>& names, std::size_t max = 12);
// A name from the document in a message: escaped, and cut to an excerpt when it is long.
std::string inQuotes(const std::string& s);
std::vector<std::string> registeredTypeNames();
std::vector<std::string> fieldNames(const TypeInfo& t);
std::vector<std::string> operationNames(const TypeInfo& t);
std::string argKind(Operation::Arg a);

// Ids name objects in links; the characters that links and scopes use are kept out of them.
bool validId(const std::string& id);

// The keys a prefab document may hold: its tree, and for a level file the level's statement.
inline constexpr std::initializer_list<const char*> kPrefabKeys = {"root", "statement"};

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

    bool run(const JsonDocument& doc, DocumentKind kind, ScenePlan& plan);

    // ---- used by PlannedComponent ----
    const ScenePlan& plan() const { return plan_; }
    const RawComponent& raw(int object, int component) const;
    const CheckedObject& checked(int object);
    FieldValue defaultValue(const TypeInfo& type, const FieldInfo& field);
    void error(const JsonDocument& doc, std::uint32_t offset, std::string path, std::string message);
    // Reported, but the document still plans.
    void warning(const JsonDocument& doc, std::uint32_t offset, std::string path, std::string message);

private:
    // ---- first pass: objects, components, ids, prefab instances ----

    int addNode(const JsonNode& n, const std::string& path, const Scope& scope, int parent);

    // Room for the objects the document itself holds (each prefab instance counted once), so that
    // the lists of a large document don't grow by doubling.
    void reserveObjects(const JsonNode& objects);

    int newObject(const JsonDocument& doc, const JsonNode& n, const std::string& path, int parent);

    int addObject(const JsonNode& n, const std::string& path, const Scope& scope, int parent);

    // name, tag, active, static and the local pose; on an instance they replace the prefab's.
    void readObjectProperties(const JsonDocument& doc, const JsonNode& n, const std::string& path, int index);

    void addComponent(const JsonNode& n, const std::string& path, const Scope& scope, int object);

    // A field of the document (or of an override) for the component; replaces an earlier value.
    void addRawField(RawComponent& rc, const TypeInfo& type, const JsonMember& m, const std::string& base,
                     const Scope& scope);

    int addInstance(const JsonNode& n, const std::string& path, const Scope& scope, int parent);

    // {"cab:Renderer": {"material": "red"}, "Rigidbody": {"mass": 2}}: fields of the first
    // component of the type on the object of that id in the prefab (the root without an id).
    void applyOverrides(const JsonNode& n, const std::string& path, const Scope& outer, const Scope& inner, int root,
                        const std::string& prefab);

    std::shared_ptr<const JsonDocument> loadPrefab(const std::string& name);

    void registerId(const std::string& id, int object, const JsonDocument& doc, std::uint32_t offset,
                    const std::string& path);

    // The ids directly in the scope of `prefix`, collected once per scope (again only when ids
    // were added since): a document with many broken links asks for the same scope many times.
    const std::vector<std::string>& idsInScope(const std::string& prefix);

    std::string didYouMean(const std::string& name, const std::vector<std::string>& candidates);

    // ---- second pass: field values and links ----

    void convertFields();

    struct Context {
        const RawField& field;
        const TypeInfo& component;
        std::string what() const { return component.name + "." + field.info->name; }
    };

    void fail(const Context& c, const JsonNode& n, const std::string& path, const std::string& message);
    void expected(const Context& c, const JsonNode& n, const std::string& path, const std::string& what);

    void convert(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanValue& out,
                 bool& links);

    // {"fromLevels": "statement"}: the statements of the level files levels/level01 ... in order,
    // one per level of the build list.
    void fromLevels(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanValue& out);

    // A level file's statement is a text.
    void checkStatement(const JsonDocument& doc, const JsonNode& root);

    template <class Find, class Names>
    void asset(const JsonNode& n, const Context& c, const std::string& path, const std::string& kind, PlanValue& out,
               Find find, Names names);

    // "@id" or "@id:Type", resolved in the scope of the document that wrote it.
    bool resolveLink(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanLink& out);

    int findObject(const JsonNode& n, const Context& c, const std::string& path, const std::string& id);

    // The first component on the object that is a `named` and a `wanted` (when given).
    int componentOf(int object, const TypeInfo& named, const TypeInfo* wanted) const;

    // "@truck_a/cab"; inside an instance without an id, the id as its prefab writes it.
    std::string objectLabel(int object) const;

    std::string componentList(int object) const;

    // {"target": "@id", "call": "Type.operation", "arg": 3}
    bool resolveBinding(const JsonNode& n, const Context& c, const std::string& path, PlanBinding& out);

    // ---- rules ----

    void runRules();

    // ---- small readers ----

    void checkKeys(const JsonDocument& doc, const JsonNode& n, const std::string& path,
                   std::initializer_list<const char*> allowed, const std::string& what);

    bool readString(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what,
                    std::string& out);

    bool readBool(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what, bool& out);

    bool readVector(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what, Vec3& out);

    bool readId(const JsonDocument& doc, const JsonNode& n, const std::string& path, std::string& out);

    const TypeInfo* findType(const JsonDocument& doc, const JsonNode& n, const std::string& path, const std::string& what);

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

}  // namespace mb::planner
