/*
 * Describes reflected types and their values as text, and answers lookups by name. A TypeInfo
 * holds only the fields and operations declared for its own type and links to its base, so the
 * lookups walk that chain from the type upwards. The registry maps names to these descriptions and
 * hands out pointers to them.
 */
#include "platform/Reflection.h"

#include <cstdio>

#include "platform/Audio.h"
#include "platform/Material.h"

namespace mb {

// Lists describe their element type by recursion, so a list of floats reads "list of float". A
// link with no component type set falls back to the word "component".
std::string FieldType::describe() const {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec3: return "vector [x, y, z]";
        case FieldKind::Color: return "colour [r, g, b] or [r, g, b, a]";
        case FieldKind::Object: return "link to a scene object (\"@id\")";
        case FieldKind::Component:
            return "link to a " + (componentType ? componentType->name : std::string("component")) +
                   " (\"@id\" or \"@id:Type\")";
        case FieldKind::AudioClip: return "audio clip name";
        case FieldKind::Material: return "material name";
        case FieldKind::Texture: return "texture name";
        case FieldKind::Binding: return "binding {\"target\": \"@id\", \"call\": \"Type.operation\"}";
        case FieldKind::List: return "list of " + (element ? element->describe() : std::string("?"));
    }
    return "?";
}

// The visitor needs an overload for each alternative the value can hold; a new alternative without
// a fitting one fails to compile or is taken by an overload it converts to.
std::string FieldValue::toString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buf[64];
            // %g keeps six significant digits, so 1234567 reads 1.23457e+06: meant for reading,
            // not for storing a value exactly.
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
            return buf;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Vec3 v) const { return mb::toString(v); }
        std::string operator()(const Color& c) const { return mb::toString(c); }
        std::string operator()(const Ref<GameObject>& o) const {
            return o.present() ? "@" + o->name() : "none";
        }
        std::string operator()(const Ref<Component>& c) const {
            return c.present() ? "@" + c->gameObject().name() + ":" + c->typeInfo().name : "none";
        }
        std::string operator()(const std::shared_ptr<AudioClip>& a) const { return a ? a->name() : "none"; }
        std::string operator()(const std::shared_ptr<Material>& m) const { return m ? m->name() : "none"; }
        std::string operator()(const std::shared_ptr<Texture>& t) const { return t ? t->name() : "none"; }
        std::string operator()(const Binding& b) const {
            // Type and operation are shown even when the target is gone, as in "none Door.open".
            return (b.target.present() ? "@" + b.target->name() : std::string("none")) + " " + b.type +
                   "." + b.operation;
        }
        std::string operator()(const List& l) const {
            std::string s = "[";
            for (std::size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i].toString();
            return s + "]";
        }
    };
    return std::visit(Visitor{}, value);
}

const FieldInfo* TypeInfo::field(const std::string& n) const {
    // The search starts at the type itself, so a field declared there hides one of the same name
    // in a base. The result points into the type's own list and is null when no level has the
    // name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const Operation* TypeInfo::operation(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const Operation& o : t->operations)
            if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    // Types are compared by address, not by name, so there must be only one TypeInfo for each
    // type. A type counts as its own kind.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    // The chain was gathered from the type upwards and is read backwards, so base fields come
    // first: for a CapsuleCollider, center and friction stand before radius and height. Unlike
    // field(), this keeps both of two fields with the same name.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::global() {
    // Built on the first call, so code that runs during static initialisation can already use it.
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = types_.find(name);
    // An unknown name gives null, which the caller has to check.
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [n, t] : types_) out.push_back(t);
    return out;
}

}  // namespace mb
