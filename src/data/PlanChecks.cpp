// The check rules of the components, run on the components as planned (before any is made).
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

// Builds the context completely before running the first rule, because a rule may ask about tags,
// types or active objects that come later in the plan than its own component.
void Planner::runRules() {
    // This is a copy, so the tags and types of one plan don't stay in the settings.
    CheckContext context = settings_.context;
    context.scene = isScene_;
    for (const PlanObject& o : plan_.objects) context.tags.insert(o.tag);
    std::vector<bool> active(plan_.objects.size());
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) {
        const PlanObject& o = plan_.objects[i];
        // An object is active only if its whole chain of parents is. The parent's flag is read
        // from the same array, so parents must come before their children in the plan; a later
        // parent would still read as false.
        active[i] = o.active && (o.parent < 0 || active[static_cast<std::size_t>(o.parent)]);
        if (active[i]) context.activeObjects.push_back(checked(static_cast<int>(i)));
    }
    // Base types are entered as well, so a rule that looks for a base name also finds the types
    // derived from it.
    for (const PlanObject& o : plan_.objects)
        for (const PlanComponent& c : o.components)
            for (const TypeInfo* t = c.type; t; t = t->base) context.types.insert(t->name);
    for (std::size_t i = 0; i < plan_.objects.size(); ++i)
        for (std::size_t k = 0; k < plan_.objects[i].components.size(); ++k) {
            // The raw objects and components run parallel to the planned ones, so the same two
            // indexes fit both. A bad component gets no rules of its own, though its type is
            // already in the context.
            if (raw_[i].components[k].bad) continue;
            PlannedComponent pc(*this, static_cast<int>(i), static_cast<int>(k));
            settings_.rules->run(pc, context);
        }
}

const RawComponent& Planner::raw(int object, int component) const {
    return raw_[static_cast<std::size_t>(object)].components[static_cast<std::size_t>(component)];
}

// Describes an object on first request and keeps the result. Rules receive pointers to these
// entries, so the container must leave existing entries in place when it grows.
const CheckedObject& Planner::checked(int object) {
    auto it = checked_.find(object);
    if (it != checked_.end()) return it->second;
    const PlanObject& p = plan_.objects[static_cast<std::size_t>(object)];
    CheckedObject c{p.id, p.name, {}, raw_[static_cast<std::size_t>(object)].childCount};
    for (const PlanComponent& pc : p.components) c.components.push_back(pc.type);
    // A root object counts 0 ancestors and a grandchild of a root counts 2.
    for (int up = p.parent; up >= 0; up = plan_.objects[static_cast<std::size_t>(up)].parent) ++c.ancestors;
    c.tag = p.tag;
    return checked_.emplace(object, std::move(c)).first->second;
}

// One instance per type is made when first needed and serves later questions about its defaults.
// The local is a reference, so the assignment stores the instance in the map. A type without a
// create function gives an empty value.
FieldValue Planner::defaultValue(const TypeInfo& type, const FieldInfo& field) {
    auto& instance = defaults_[&type];
    if (!instance && type.create) instance = type.create();
    return instance ? field.get(*instance) : FieldValue();
}

const TypeInfo& PlannedComponent::type() const {
    return *planner_.plan().objects[static_cast<std::size_t>(object_)].components[static_cast<std::size_t>(component_)].type;
}

const CheckedObject& PlannedComponent::object() const { return planner_.checked(object_); }

// Null means the plan holds no value for the field, not that the type lacks it; value tells the
// two apart.
const PlanField* PlannedComponent::find(const std::string& field) const {
    const PlanComponent& pc =
        planner_.plan().objects[static_cast<std::size_t>(object_)].components[static_cast<std::size_t>(component_)];
    for (const PlanField& f : pc.fields)
        if (f.info->name == field) return &f;
    return nullptr;
}

// The planned value wins, then the type's default. A name the type doesn't know is a mistake in
// the rule itself and is reported as such.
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

// Only planned values are looked at, never defaults. The index matters for lists alone: index 3 in
// a list of three gives null, while a single link ignores it.
const CheckedObject* PlannedComponent::linkedObject(const std::string& field, std::size_t index) const {
    const PlanField* f = find(field);
    if (!f) return nullptr;
    const PlanValue* v = &f->value;
    if (const auto* list = std::get_if<std::vector<PlanValue>>(&v->value)) {
        if (index >= list->size()) return nullptr;
        v = &(*list)[index];
    }
    // A value that is neither a link nor a binding leaves -1, so it reads as not linked, just like
    // a link without an object.
    int object = -1;
    if (const auto* link = std::get_if<PlanLink>(&v->value)) object = link->object;
    else if (const auto* binding = std::get_if<PlanBinding>(&v->value)) object = binding->object;
    return object < 0 ? nullptr : &planner_.checked(object);
}

// Collects the field from components of the named type, or derived from it, on the same object.
// This component is included if it matches.
std::vector<FieldValue> PlannedComponent::neighbourValues(const std::string& typeName, const std::string& field) const {
    std::vector<FieldValue> out;
    const PlanObject& o = planner_.plan().objects[static_cast<std::size_t>(object_)];
    for (std::size_t k = 0; k < o.components.size(); ++k) {
        bool kind = false;
        for (const TypeInfo* t = o.components[k].type; t && !kind; t = t->base) kind = t->name == typeName;
        if (!kind) continue;
        PlannedComponent neighbour(planner_, object_, static_cast<int>(k));
        // Asking value for a field the type lacks would report an error, so that is tested first.
        if (neighbour.type().field(field)) out.push_back(neighbour.value(field));
    }
    return out;
}

// Puts the message at the field where it is written in the document. A field that isn't written,
// or an empty name, falls back to the position of the component.
void PlannedComponent::error(const std::string& field, const std::string& message) const {
    const RawComponent& rc = planner_.raw(object_, component_);
    for (const RawField& f : rc.fields)
        if (f.info->name == field) return planner_.error(*f.doc, f.node->offset, f.path, message);
    planner_.error(*rc.doc, rc.offset, rc.path, message);
}

// Finds its place in the same way as error and differs only in severity, so the two lookups should
// change together.
void PlannedComponent::warning(const std::string& field, const std::string& message) const {
    const RawComponent& rc = planner_.raw(object_, component_);
    for (const RawField& f : rc.fields)
        if (f.info->name == field) return planner_.warning(*f.doc, f.node->offset, f.path, message);
    planner_.warning(*rc.doc, rc.offset, rc.path, message);
}

}  // namespace mb::planner
