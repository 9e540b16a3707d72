#pragma once
// What the components leave to the scene data: rules that look at a component's field values in
// a checked document and report what the component would trip over at run time (a per-level list
// shorter than the level count, a per-form list without three entries, ...).
//
// Rules are kept by component type name, so that they can be written without the component's
// header. The game's rules live in addGameRules (GameRules.cpp), one line each:
//
//   rules.listLength("levelmanager", "Trans", 4);
//   rules.listCoversLevels("levelmanager", "targets");
//
// The level count is "levelCount" of assets/build.json: the number of levels the level selection
// offers, so the number of entries every per-level list of the play scene must have.

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Reflection.h"

namespace mb {

struct CheckedObject;

struct CheckContext {
    int levelCount = 0;  // 0 when the build settings don't give one
    // Whether the document is a whole scene (not a prefab), and the tags its objects carry.
    bool scene = false;
    std::set<std::string> tags;
    // The objects that start active, with every parent (what the game's find-by-name sees).
    std::vector<CheckedObject> activeObjects;
    // The component types its objects carry, with their base types, by registered name.
    std::set<std::string> types;
};

// What a rule sees of a linked object.
struct CheckedObject {
    std::string id;    // scoped id; empty when the object has none
    std::string name;
    std::vector<const TypeInfo*> components;
    std::size_t childCount = 0;
    std::size_t ancestors = 0;  // parent, its parent, ... up to the top of the document
    std::string tag = "Untagged";

    // A component of the type (derived types count) by its registered name.
    bool has(const std::string& typeName) const;
    // "@id", or the name in quotes when the object has no id.
    std::string label() const;
};

// A component of a checked document, as its rules see it. Nothing is built when rules run, so
// links read as unset handles; linkedObject() tells what they point at.
class CheckedComponent {
public:
    virtual ~CheckedComponent() = default;

    virtual const TypeInfo& type() const = 0;
    // The object the component is on.
    virtual const CheckedObject& object() const = 0;
    // True when the document sets the field (directly or by a prefab override).
    virtual bool isSet(const std::string& field) const = 0;
    // The document's value, or the type's default when the document leaves the field out.
    virtual FieldValue value(const std::string& field) const = 0;
    // The object that a link field points at (entry `index` for a list of links); nullptr when
    // the link is unset.
    virtual const CheckedObject* linkedObject(const std::string& field, std::size_t index = 0) const = 0;
    // Reports a problem located at the field's value (at the component when the field is not set).
    virtual void error(const std::string& field, const std::string& message) const = 0;
    // The same for something that loads and plays but is probably not what the author meant.
    virtual void warning(const std::string& field, const std::string& message) const = 0;
    // The values of `field` on every component of the type (derived types count) on the same
    // object, in order: what a rule needs to know of its neighbours (an animator's states).
    virtual std::vector<FieldValue> neighbourValues(const std::string& typeName, const std::string& field) const = 0;

    // Entries of a list field (0 when it is not a list).
    std::size_t listSize(const std::string& field) const;
};

using CheckRule = std::function<void(const CheckedComponent&, const CheckContext&)>;

class CheckRules {
public:
    // The game's rules (addGameRules).
    static CheckRules& global();

    // A rule for every component of the type and of the types derived from it.
    void add(const std::string& typeName, CheckRule rule);

    // The list has exactly `entries` entries (per-form lists: 3, per-variant lists: 3, `Trans`: 4).
    void listLength(const std::string& typeName, const std::string& field, std::size_t entries);
    // The list has an entry for every level: at least the level count.
    void listCoversLevels(const std::string& typeName, const std::string& field);
    // The list has exactly one entry per level (the level selection's own buttons).
    void listMatchesLevels(const std::string& typeName, const std::string& field);
    // Every binding that calls `typeName.operation` (on any button or slider) passes a level
    // number from 1 to the level count.
    void bindingArgCoversLevels(const std::string& typeName, const std::string& operation);

    // Runs the rules of the component's type and of its base types.
    void run(const CheckedComponent& component, const CheckContext& context) const;
    bool empty() const { return rules_.empty(); }
    // The type names rules were added for (to check them against the registry).
    std::vector<std::string> typeNames() const;

private:
    std::map<std::string, std::vector<CheckRule>> rules_;
};

// Adds the rules of the game's components (GameRules.cpp).
void addGameRules(CheckRules& rules);

}  // namespace mb
