#pragma once
// A checked scene document, ready to build: every object with its pose and components, every
// field value converted, every link resolved to an object (and component) of the plan. Building
// a plan cannot fail; all checks happened while planning (ScenePlanner).

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/Binding.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace mb {

class World;
class GameObject;

struct PlanLink {
    int object = -1;     // index in ScenePlan::objects; -1 for an unset link
    int component = -1;  // index in that object's components; -1 for a link to the object
    bool toComponent = false;  // the field holds a component link (also when it is null)
};

struct PlanBinding {
    int object = -1;
    std::string type;
    std::string operation;
    OpArg arg;
    int argObject = -1;  // an object argument ("arg": "@id"), resolved when built
};

struct PlanValue {
    // A value without links, a link, a binding, or a list of values.
    std::variant<FieldValue, PlanLink, PlanBinding, std::vector<PlanValue>> value;
};

struct PlanField {
    const FieldInfo* info = nullptr;
    PlanValue value;
    bool hasLinks = false;  // such fields are set once every object and component exists
};

struct PlanComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<PlanField> fields;  // in the type's field order
};

struct PlanObject {
    std::string id;  // scoped ("truck_a/cab"); empty when the object has none
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    bool isStatic = false;
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    Vec3 scale = Vec3::one();
    int parent = -1;  // an earlier object, or -1 for a top-level one
    std::vector<PlanComponent> components;
};

struct ScenePlan {
    std::vector<PlanObject> objects;  // depth first: every parent before its children
};

// The built objects and components, by plan index; empty when nothing is built (checks).
struct BuiltScene {
    std::vector<GameObject*> objects;
    std::vector<std::vector<Component*>> components;
};

// The field value a plan value stands for. Links read as unset handles without a built scene.
FieldValue toFieldValue(const PlanValue& value, const BuiltScene* built);

// Creates the plan's objects inside a build scope of the world: first every object and
// component with the fields that hold no links, then the fields with links. Returns the top-level
// objects made. When `ids` is given, it receives every object that has an id.
std::vector<GameObject*> buildPlan(World& world, const ScenePlan& plan,
                                   std::map<std::string, Ref<GameObject>>* ids = nullptr);

}  // namespace mb
