// Links ("@id", "@id:Type") and bindings ({"target", "call", "arg"}) of a planned document, resolved
// in the scope of the document that wrote them.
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

// Binding fields whose caller passes a value to operations bound without an argument.
bool callerPassesValue(const TypeInfo& component, const FieldInfo& field) {
    // Types derived from Slider count as well. Without a registered Slider the answer is false,
    // and a binding then has to give the argument itself.
    const TypeInfo* slider = TypeRegistry::global().find("Slider");
    return slider && component.isA(*slider) && field.name == "onValueChanged";
}

}  // namespace

// Returns true with out filled in, or false after reporting the reason. A null link succeeds with
// only toComponent set, so the object index keeps its default.
bool Planner::resolveLink(const JsonNode& n, const FieldType& type, const Context& c, const std::string& path, PlanLink& out) {
    out.toComponent = type.kind != FieldKind::Object;
    if (n.type == Type::Null) return true;  // an unset link
    // The length test turns away a bare "@", which would name an empty id.
    if (n.type != Type::String || n.text.size() < 2 || n.text[0] != '@') {
        expected(c, n, path, type.describe() + " or null");
        return false;
    }
    std::string id = n.text.substr(1);
    std::string typeName;
    // The text splits at the last colon: "@cab:Renderer" gives the id "cab" and the type
    // "Renderer". A link ending in the colon leaves typeName empty and counts as one without a
    // type.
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
    // wanted is what the field demands, and named is what the link asks for. They are the same
    // until the link names a type of its own.
    const TypeInfo* wanted = type.componentType;
    const TypeInfo* named = wanted;
    if (!typeName.empty()) {
        named = TypeRegistry::global().find(typeName);
        if (!named) {
            fail(c, n, path, "unknown component type " + inQuotes(typeName) + " in the link " + inQuotes(n.text) +
                                 didYouMean(typeName, registeredTypeNames()));
            return false;
        }
        // The named type may be derived from the wanted one or be a base of it; only unrelated
        // types stop here. With a base, the search below still has to find a component that is
        // both.
        if (wanted && !named->isA(*wanted) && !wanted->isA(*named)) {
            fail(c, n, path, "expected a link to " + wanted->name + ", found a link to " + named->name);
            return false;
        }
    }
    int k = componentOf(object, *named, wanted);
    if (k < 0) {
        std::string want = named->name;
        // When the link names a base of the wanted type, the message gives both names, since a
        // component of the base alone is not enough.
        if (wanted && named != wanted && !named->isA(*wanted)) want += " that is also a " + wanted->name;
        fail(c, n, path, "the object " + objectLabel(object) + " has no " + want + componentList(object));
        return false;
    }
    out.component = k;
    return true;
}

// Looks the id up under the scope of the document that wrote the link: "cab" with the scope
// "truck_a/" is found as "truck_a/cab". The result is an index into plan_.objects, or -1 once the
// error is reported, so callers just return.
int Planner::findObject(const JsonNode& n, const Context& c, const std::string& path, const std::string& id) {
    const std::string& scope = c.field.scope;
    auto it = ids_.find(scope + id);
    if (it != ids_.end()) return it->second.object;
    std::string where = scope.empty() ? "" : " in this prefab";
    fail(c, n, path, "no object has the id " + inQuotes(id) + where + didYouMean(id, idsInScope(scope)));
    return -1;
}

// When several components match, the first in the object's list wins. Nothing is reported on -1,
// because each caller words its own message. The index also fits the component list of the same
// object in raw_.
int Planner::componentOf(int object, const TypeInfo& named, const TypeInfo* wanted) const {
    const auto& comps = plan_.objects[static_cast<std::size_t>(object)].components;
    for (std::size_t k = 0; k < comps.size(); ++k)
        if (comps[k].type->isA(named) && (!wanted || comps[k].type->isA(*wanted))) return static_cast<int>(k);
    return -1;
}

std::string Planner::objectLabel(int object) const {
    const PlanObject& o = plan_.objects[static_cast<std::size_t>(object)];
    // An object without an id is shown by its quoted name, without the "@" of a link.
    if (o.id.empty()) return inQuotes(o.name);
    // Leading parts that begin with "#" are generated for instances without an id, and the
    // document can't be searched for them. "#3/cab" becomes "cab" and "#3/truck/cab" becomes
    // "truck/cab", while "truck_a/cab" stays whole. The test for a slash ends the loop when
    // nothing follows the generated part.
    std::string id = o.id;
    while (!id.empty() && id[0] == '#' && id.find('/') != std::string::npos) id = id.substr(id.find('/') + 1);
    return "@" + id;
}

// The text starts with a space so that callers can append it straight to a sentence.
std::string Planner::componentList(int object) const {
    std::vector<std::string> names;
    for (const PlanComponent& pc : plan_.objects[static_cast<std::size_t>(object)].components)
        names.push_back(pc.type->name);
    return names.empty() ? " (it has no components)" : " (it has " + joinNames(names) + ")";
}

// Checks go from target to call to argument, because each needs the one before: the call is
// checked against the target's components, and the argument against the operation. The first
// failure among them ends the work.
bool Planner::resolveBinding(const JsonNode& n, const Context& c, const std::string& path, PlanBinding& out) {
    if (n.type != Type::Object) {
        expected(c, n, path, "a binding {\"target\": \"@id\", \"call\": \"Type.operation\"}");
        return false;
    }
    // checkKeys returns nothing, so its errors show only in this counter. Comparing it at the end
    // makes a binding with a bad key fail, yet its other parts are still checked and reported.
    std::size_t before = errors_;
    checkKeys(*c.field.doc, n, path, {"target", "call", "arg"}, "a binding");
    const JsonNode* target = n.find("target");
    const JsonNode* call = n.find("call");
    // When both keys are absent, the message names only "target".
    if (!target || !call) {
        fail(c, n, path, std::string("a binding needs ") + (!target ? "\"target\"" : "\"call\"") +
                             " ({\"target\": \"@id\", \"call\": \"Type.operation\"})");
        return false;
    }
    std::string tpath = jsonPath(path, "target");
    // Unlike a link, a target may not carry a type after a colon, since "call" already names the
    // type.
    if (target->type != Type::String || target->text.size() < 2 || target->text[0] != '@' ||
        target->text.find(':') != std::string::npos) {
        expected(c, *target, tpath, "the target object \"@id\" (the type goes in \"call\")");
        return false;
    }
    int object = findObject(*target, c, tpath, target->text.substr(1));
    if (object < 0) return false;

    std::string cpath = jsonPath(path, "call");
    // A call that is not a string is treated like one without a dot, so one message covers both.
    // The split is at the first dot, and both sides must hold text: ".open" and "Door." are turned
    // away.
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
    // Only the presence of such a component matters here. The binding stores the type's name, not
    // the component's index.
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
    // These are set before the argument is checked, so out may be partly filled when the method
    // returns false. Callers may use it only after true.
    out.object = object;
    out.type = typeName;
    out.operation = opName;

    const JsonNode* arg = n.find("arg");
    std::string what = type->name + "." + opName;
    if (!arg) {
        // Leaving out "arg" is fine for an operation without an argument, or for one taking an int
        // or float when the field's caller supplies the value. A string or object argument has to
        // be written out even then.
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
            // The range is tested before the cast, so 2147483648 is reported and not narrowed to
            // another number.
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
        // An object argument is resolved like the target, in the same scope, and goes to argObject
        // as an index; arg stays unset.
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

}  // namespace mb::planner
