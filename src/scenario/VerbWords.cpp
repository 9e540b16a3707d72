/*
 * Helpers for verbs that read and write component fields by name. A lookup goes from the type name
 * to the object's component and on to its field. A field's value is turned into a form that can be
 * compared, and the words of a line into a value that fits the field's type. Failures come back as
 * null or an empty optional with the reason in `why`, which missing() can turn into the outcome of
 * a step.
 */
#include "scenario/VerbWords.h"

#include <cmath>
#include <limits>

namespace mb {

// An expectation that finds nothing has failed, and the run goes on to the next line. Any other
// step could not do its work, so the run stops.
StepOutcome missing(bool expectation, const std::string& why) {
    return expectation ? StepOutcome::failed(why) : StepOutcome::error(why);
}

// An unregistered type and a type the object does not have give different reasons, so a misspelt
// name is told apart from an absent component. `ref` serves only for the message.
Component* componentOf(GameObject& o, const std::string& ref, const std::string& type, std::string& why) {
    const TypeInfo* t = TypeRegistry::global().find(type);
    if (!t) {
        why = "no component type \"" + type + "\" is registered";
        return nullptr;
    }
    Component* c = o.getComponent(*t);
    if (!c) why = ref + " has no " + type;
    return c;
}

// A field's value for comparing: numbers, flags, texts and positions as they are; anything else
// (links, colours, clips, lists) as its text.
CheckValue checkValueOf(const FieldValue& v) {
    if (auto* b = std::get_if<bool>(&v.value)) return *b;
    // Whole numbers widen to 64 bits and floats to double, so comparisons meet one type of each.
    // Widening does not restore lost digits: a float field set to 0.1 reads as about 0.1000000015.
    if (auto* i = std::get_if<std::int32_t>(&v.value)) return static_cast<std::int64_t>(*i);
    if (auto* f = std::get_if<float>(&v.value)) return static_cast<double>(*f);
    if (auto* s = std::get_if<std::string>(&v.value)) return *s;
    if (auto* p = std::get_if<Vec3>(&v.value)) return *p;
    return v.toString();
}

// The component may be set while the field is null, so a caller must test the field before using
// the result.
FieldAt fieldOf(GameObject& o, const std::string& ref, const std::string& type, const std::string& name,
                std::string& why) {
    FieldAt at;
    at.component = componentOf(o, ref, type, why);
    if (!at.component) return at;
    at.field = at.component->typeInfo().field(name);
    if (!at.field) {
        std::string names;
        for (const FieldInfo* f : at.component->typeInfo().allFields()) names += (names.empty() ? "" : ", ") + f->name;
        why = type + " has no field \"" + name + "\" (fields: " + (names.empty() ? "none" : names) + ")";
    }
    return at;
}

// The value to write into a field of `type`, from the scenario's words.
std::optional<FieldValue> fieldValueFrom(const FieldType& type, const Words& value, std::string& why) {
    // Gives the only word, or null with the reason set, so each case that takes one value just
    // returns on null.
    auto one = [&]() -> const ScenarioWord* {
        if (value.size() == 1) return &value[0];
        why = "write one value for a field of type " + type.describe();
        return nullptr;
    };
    switch (type.kind) {
        case FieldKind::Bool: {
            const ScenarioWord* w = one();
            if (!w) return std::nullopt;
            if (!w->quoted && (w->text == "true" || w->text == "false")) return FieldValue(w->text == "true");
            why = "a bool field takes true or false, not " + quotedText(w->text);
            return std::nullopt;
        }
        case FieldKind::Int: {
            const ScenarioWord* w = one();
            if (!w) return std::nullopt;
            auto v = w->quoted ? std::nullopt : parseInteger(w->text);
            // The range is tested before the cast, which would otherwise change the number:
            // 2147483648 is one too large and is refused.
            if (v && *v >= std::numeric_limits<std::int32_t>::min() && *v <= std::numeric_limits<std::int32_t>::max())
                return FieldValue(static_cast<std::int32_t>(*v));
            why = "an int field takes a 32-bit whole number, not " + quotedText(w->text);
            return std::nullopt;
        }
        case FieldKind::Float: {
            const ScenarioWord* w = one();
            if (!w) return std::nullopt;
            auto v = w->quoted ? std::nullopt : parseReal(w->text);
            // This one test also refuses infinity, and NaN too, since comparing NaN is false. 1e39
            // is a valid double but too large for a float.
            if (v && std::fabs(*v) <= std::numeric_limits<float>::max()) return FieldValue(static_cast<float>(*v));
            why = "a float field takes a number, not " + quotedText(w->text);
            return std::nullopt;
        }
        case FieldKind::String: {
            const ScenarioWord* w = one();
            if (!w) return std::nullopt;
            // Quoted words are accepted here, unlike for numbers and flags, so a text such as
            // "true" can be written. A field without a list of choices takes the text unchanged.
            if (type.choices.empty()) return FieldValue(w->text);
            std::string names;
            for (const std::string& c : type.choices) {
                if (c == w->text) return FieldValue(w->text);
                // The names gather while the search goes on, so the list is complete just when no
                // choice matched and the message needs it. The match is exact, including upper and
                // lower case.
                names += (names.empty() ? "" : ", ") + c;
            }
            why = quotedText(w->text) + " is not one of " + names;
            return std::nullopt;
        }
        case FieldKind::Vec3: {
            if (value.size() != 3) {
                why = "a vector field takes three numbers x y z";
                return std::nullopt;
            }
            float xyz[3];
            for (int k = 0; k < 3; ++k) {
                // One bad or quoted part refuses the whole vector, so the caller never gets a
                // partly read one.
                auto v = value[k].quoted ? std::nullopt : parseReal(value[k].text);
                if (!v) {
                    why = "a vector field takes three numbers, not " + quotedText(value[k].text);
                    return std::nullopt;
                }
                xyz[k] = static_cast<float>(*v);
            }
            return FieldValue(Vec3{xyz[0], xyz[1], xyz[2]});
        }
        default:
            why = "set writes bool, int, float, text, vector and link fields; this one is a " + type.describe();
            return std::nullopt;
    }
}

}  // namespace mb
