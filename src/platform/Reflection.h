#pragma once
// The reflection registry: per component type, its name, its fields and its operations by the
// game's own names. The scene data fills fields through it, buttons and sliders call operations
// through it, and delayed calls find their operation by name through it.
//
//   void levelmanager::reflect(TypeBuilder<levelmanager>& t) {
//       t.field("targets", &levelmanager::targets);
//       t.op("countfunt", &levelmanager::countfunt);
//   }
//   registry.add<levelmanager>("levelmanager");

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/Binding.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Passes.h"

namespace mb {

class AudioClip;
class Material;
class Texture;

// The kinds of value a field can hold.
enum class FieldKind {
    Bool, Int, Float, String, Vec3, Color,
    Object,     // a link to a scene object
    Component,  // a link to a component of a given type
    AudioClip, Material, Texture,
    Binding,    // a bound operation call
    List,       // a list of one of the kinds above
};

struct FieldType {
    FieldKind kind = FieldKind::Int;
    const TypeInfo* componentType = nullptr;     // for Component
    std::shared_ptr<const FieldType> element;    // for List
    std::vector<std::string> choices;            // for a String that names one of a few values
    std::string describe() const;                // "int", "list of link to Text", ...
};

// A field's value in transit between the scene data, the registry and a component.
struct FieldValue {
    using List = std::vector<FieldValue>;
    std::variant<std::monostate, bool, std::int32_t, float, std::string, Vec3, Color,
                 Ref<GameObject>, Ref<Component>, std::shared_ptr<AudioClip>,
                 std::shared_ptr<Material>, std::shared_ptr<Texture>, Binding, List>
        value;

    FieldValue() = default;
    template <class V>
    FieldValue(V v) : value(std::move(v)) {}  // NOLINT: implicit on purpose
    std::string toString() const;             // for scenario output and messages
};

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<FieldValue(const Component&)> get;
    std::function<void(Component&, const FieldValue&)> set;  // the value must match the type
};

struct Operation {
    enum class Arg { None, Int, Float, String, Object };
    std::string name;
    Arg arg = Arg::None;
    std::function<void(Component&, const OpArg&)> call;  // converts ints and floats as needed
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    int executionOrder = 0;  // lower starts (and updates) first
    std::vector<FieldInfo> fields;
    std::vector<Operation> operations;
    std::function<std::unique_ptr<mb::Component>()> create;  // empty for abstract types
    std::function<std::unique_ptr<mb::Component>(const mb::Component&)> copy;
    // The C++ type and the per-frame passes it overrides (see Passes.h).
    const std::type_info* cppType = nullptr;
    std::uint8_t passes = kAllPasses;

    const FieldInfo* field(const std::string& n) const;     // searches the base types too
    const Operation* operation(const std::string& n) const; // searches the base types too
    bool isA(const TypeInfo& other) const;
    std::vector<const FieldInfo*> allFields() const;        // base fields first
};

// The one TypeInfo of a C++ type; filled in when the type is registered.
template <class T>
TypeInfo& typeInfoOf() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = typeid(T).name();
        t.cppType = &typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) t.passes = passesOf<T>();
        return t;
    }();
    return info;
}

// ---- C++ field types and their kinds ------------------------------------------------------

template <class M>
struct FieldTraits;  // specialised below for every supported member type

#define MB_SIMPLE_FIELD(CppType, Kind)                                              \
    template <>                                                                     \
    struct FieldTraits<CppType> {                                                   \
        static FieldType type() { return FieldType{FieldKind::Kind, nullptr, {}, {}}; } \
        static FieldValue get(const CppType& v) { return FieldValue(v); }           \
        static void set(CppType& m, const FieldValue& v) { m = std::get<CppType>(v.value); } \
    };
MB_SIMPLE_FIELD(bool, Bool)
MB_SIMPLE_FIELD(std::int32_t, Int)
MB_SIMPLE_FIELD(float, Float)
MB_SIMPLE_FIELD(std::string, String)
MB_SIMPLE_FIELD(Vec3, Vec3)
MB_SIMPLE_FIELD(Color, Color)
MB_SIMPLE_FIELD(Ref<GameObject>, Object)
MB_SIMPLE_FIELD(std::shared_ptr<AudioClip>, AudioClip)
MB_SIMPLE_FIELD(std::shared_ptr<Material>, Material)
MB_SIMPLE_FIELD(std::shared_ptr<Texture>, Texture)
MB_SIMPLE_FIELD(Binding, Binding)
#undef MB_SIMPLE_FIELD

template <class C>
struct FieldTraits<Ref<C>> {
    static_assert(std::is_base_of_v<Component, C>, "links are to scene objects or components");
    static FieldType type() { return FieldType{FieldKind::Component, &typeInfoOf<C>(), {}, {}}; }
    static FieldValue get(const Ref<C>& v) { return FieldValue(Ref<Component>(v.get())); }
    static void set(Ref<C>& m, const FieldValue& v) {
        m = Ref<C>(dynamic_cast<C*>(std::get<Ref<Component>>(v.value).get()));
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldType type() {
        return FieldType{FieldKind::List, nullptr,
                         std::make_shared<const FieldType>(FieldTraits<E>::type()), {}};
    }
    static FieldValue get(const std::vector<E>& v) {
        FieldValue::List out;
        for (const E& e : v) out.push_back(FieldTraits<E>::get(e));
        return FieldValue(std::move(out));
    }
    static void set(std::vector<E>& m, const FieldValue& v) {
        const auto& list = std::get<FieldValue::List>(v.value);
        m.clear();
        for (const FieldValue& e : list) {
            E item{};
            FieldTraits<E>::set(item, e);
            m.push_back(std::move(item));
        }
    }
};

// ---- Registering a type --------------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(const std::string& name, M T::*member) {
        info_.fields.push_back(FieldInfo{
            name, FieldTraits<M>::type(),
            [member](const mb::Component& c) {
                return FieldTraits<M>::get(static_cast<const T&>(c).*member);
            },
            [member](mb::Component& c, const FieldValue& v) {
                FieldTraits<M>::set(static_cast<T&>(c).*member, v);
            }});
        return *this;
    }

    // An enum field, written in the scene data as one of the given names.
    template <class E>
    TypeBuilder& enumField(const std::string& name, E T::*member,
                           std::vector<std::pair<std::string, E>> names) {
        FieldType type{FieldKind::String, nullptr, {}, {}};
        for (const auto& [n, e] : names) type.choices.push_back(n);
        info_.fields.push_back(FieldInfo{
            name, type,
            [member, names](const mb::Component& c) {
                E v = static_cast<const T&>(c).*member;
                for (const auto& [n, e] : names)
                    if (e == v) return FieldValue(n);
                return FieldValue(std::string());
            },
            [member, names](mb::Component& c, const FieldValue& v) {
                const std::string& s = std::get<std::string>(v.value);
                for (const auto& [n, e] : names)
                    if (n == s) static_cast<T&>(c).*member = e;
            }});
        return *this;
    }

    // A field read and written through accessors, for state kept behind a setter.
    template <class G, class S>
    TypeBuilder& property(const std::string& name, G (T::*getter)() const, void (T::*setter)(S)) {
        using M = std::remove_cvref_t<G>;
        info_.fields.push_back(FieldInfo{
            name, FieldTraits<M>::type(),
            [getter](const mb::Component& c) {
                return FieldTraits<M>::get((static_cast<const T&>(c).*getter)());
            },
            [setter](mb::Component& c, const FieldValue& v) {
                M m{};
                FieldTraits<M>::set(m, v);
                (static_cast<T&>(c).*setter)(m);
            }});
        return *this;
    }

    TypeBuilder& op(const std::string& name, void (T::*fn)()) {
        info_.operations.push_back(Operation{
            name, Operation::Arg::None,
            [fn](mb::Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(int)) {
        info_.operations.push_back(Operation{
            name, Operation::Arg::Int,
            [fn](mb::Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argAsInt(a)); }});
        return *this;
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(float)) {
        info_.operations.push_back(Operation{
            name, Operation::Arg::Float,
            [fn](mb::Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argAsFloat(a)); }});
        return *this;
    }
    TypeBuilder& op(const std::string& name, void (T::*fn)(const std::string&)) {
        info_.operations.push_back(Operation{
            name, Operation::Arg::String, [fn](mb::Component& c, const OpArg& a) {
                const std::string* s = std::get_if<std::string>(&a);
                (static_cast<T&>(c).*fn)(s ? *s : std::string());
            }});
        return *this;
    }

    TypeBuilder& op(const std::string& name, void (T::*fn)(GameObject*)) {
        info_.operations.push_back(Operation{
            name, Operation::Arg::Object, [fn](mb::Component& c, const OpArg& a) {
                const Ref<GameObject>* o = std::get_if<Ref<GameObject>>(&a);
                (static_cast<T&>(c).*fn)(o ? o->get() : nullptr);
            }});
        return *this;
    }

    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = &typeInfoOf<B>();
        return *this;
    }
    TypeBuilder& executionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

    static int argAsInt(const OpArg& a);
    static float argAsFloat(const OpArg& a);

private:
    TypeInfo& info_;
};

template <class T>
int TypeBuilder<T>::argAsInt(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    return 0;
}
template <class T>
float TypeBuilder<T>::argAsFloat(const OpArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0.0f;
}

class TypeRegistry {
public:
    // The registry of the game; types are added once at start-up by the register functions.
    static TypeRegistry& global();

    // Registers T under `name`; T::reflect(TypeBuilder<T>&) adds its fields and operations.
    // Registering the same type again does nothing.
    template <class T>
    TypeInfo& add(const std::string& name) {
        TypeInfo& info = typeInfoOf<T>();
        if (find(name) == &info) return info;
        if (info.name == name) {  // already filled in by another registry: its fields are there
            types_[name] = &info;
            return info;
        }
        info.name = name;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] { return std::unique_ptr<mb::Component>(new T()); };
        }
        if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
            info.copy = [](const mb::Component& c) {
                return std::unique_ptr<mb::Component>(new T(static_cast<const T&>(c)));
            };
        }
        TypeBuilder<T> builder(info);
        if constexpr (requires { T::reflect(builder); }) T::reflect(builder);
        if (!info.base && &info != &typeInfoOf<mb::Component>()) info.base = &typeInfoOf<mb::Component>();
        types_[name] = &info;
        return info;
    }

    const TypeInfo* find(const std::string& name) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::map<std::string, const TypeInfo*> types_;
};

}  // namespace mb
