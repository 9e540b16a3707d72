/*
 * Keeps check functions in lists by type name and runs a component through the lists of its own
 * type and then of each base type. The ready-made rules capture type, field and operation names as
 * plain text and resolve them only when a component is checked, so a wrong field name in a list
 * rule shows up as a reported problem at that point. Rules that compare with the level count first
 * make sure there is one.
 */
#include "data/CheckRules.h"

namespace mb {

bool CheckedObject::has(const std::string& typeName) const {
    // Climbs from each component's type to its bases, so a derived component answers to its base's
    // name as well.
    for (const TypeInfo* c : components)
        for (const TypeInfo* t = c; t; t = t->base)
            if (t->name == typeName) return true;
    return false;
}

std::string CheckedObject::label() const { return id.empty() ? "\"" + name + "\"" : "@" + id; }

std::size_t CheckedComponent::listSize(const std::string& field) const {
    FieldValue v = value(field);
    const auto* list = std::get_if<FieldValue::List>(&v.value);
    return list ? list->size() : 0;
}

CheckRules& CheckRules::global() {
    // Built on the first call and shared from then on. Callers get a mutable reference, so a rule
    // added later applies to later runs too.
    static CheckRules rules = [] {
        CheckRules r;
        addGameRules(r);
        return r;
    }();
    return rules;
}

void CheckRules::add(const std::string& typeName, CheckRule rule) {
    // Appends, so a type's rules run in the order they were added, and adding the same rule twice
    // reports its problem twice.
    rules_[typeName].push_back(std::move(rule));
}

namespace {

std::string entries(std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

// True when the field exists and is a list; otherwise reports why the rule can't look at it.
bool checkListField(const CheckedComponent& c, const std::string& field) {
    // Looks at the declared type rather than the value. Without this check a field of another kind
    // would count as a list of 0 entries, and the message would blame its length.
    const FieldInfo* info = c.type().field(field);
    if (!info) {
        c.error(field, "a check rule of " + c.type().name + " names the field \"" + field +
                           "\", which " + c.type().name + " does not have");
        return false;
    }
    if (info->type.kind != FieldKind::List) {
        c.error(field, "a check rule of " + c.type().name + " expects \"" + field + "\" to be a list, but it is " +
                           info->type.describe());
        return false;
    }
    return true;
}

bool checkLevelCount(const CheckedComponent& c, const std::string& field, const CheckContext& ctx) {
    // Also keeps zero and negative counts away from the casts to size_t in the rules below.
    if (ctx.levelCount > 0) return true;
    c.error(field, c.type().name + "." + field +
                       ": needs one entry per level, but the level count is not set (\"levelCount\" in build.json)");
    return false;
}

}  // namespace

void CheckRules::listLength(const std::string& typeName, const std::string& field, std::size_t n) {
    // Captured by value, since the rule is stored and outlives this call's arguments.
    add(typeName, [field, n](const CheckedComponent& c, const CheckContext&) {
        if (!checkListField(c, field)) return;
        std::size_t size = c.listSize(field);
        if (size != n)
            c.error(field, c.type().name + "." + field + ": expected " + entries(n) + ", found " + std::to_string(size));
    });
}

void CheckRules::listCoversLevels(const std::string& typeName, const std::string& field) {
    add(typeName, [field](const CheckedComponent& c, const CheckContext& ctx) {
        // The field is checked first, so a rule with a wrong field name gives one message, not a
        // second one about the level count.
        if (!checkListField(c, field) || !checkLevelCount(c, field, ctx)) return;
        std::size_t size = c.listSize(field);
        auto levels = static_cast<std::size_t>(ctx.levelCount);
        // Spare entries are accepted: with 12 levels, 11 entries are reported and 15 pass.
        if (size < levels)
            c.error(field, c.type().name + "." + field + ": expected an entry for each of the " +
                               std::to_string(levels) + " levels, found " + std::to_string(size));
    });
}

void CheckRules::listMatchesLevels(const std::string& typeName, const std::string& field) {
    add(typeName, [field](const CheckedComponent& c, const CheckContext& ctx) {
        if (!checkListField(c, field) || !checkLevelCount(c, field, ctx)) return;
        std::size_t size = c.listSize(field);
        auto levels = static_cast<std::size_t>(ctx.levelCount);
        // Differs in both directions: with 12 levels, 15 entries are reported as well as 11.
        if (size != levels)
            c.error(field, c.type().name + "." + field + ": expected one entry per level, " +
                               entries(levels) + " (\"levelCount\" in build.json), found " + std::to_string(size));
    });
}

void CheckRules::bindingArgCoversLevels(const std::string& typeName, const std::string& operation) {
    // Filed under "Component" because the binding may sit on a component of another type than the
    // one it calls. The rule is reached when `run` climbs to that base, and `typeName` is matched
    // against the binding's target instead.
    add("Component", [typeName, operation](const CheckedComponent& c, const CheckContext& ctx) {
        for (const FieldInfo* f : c.type().allFields()) {
            bool one = f->type.kind == FieldKind::Binding;
            // The element type is tested for null before its kind is read.
            bool many = f->type.kind == FieldKind::List && f->type.element &&
                        f->type.element->kind == FieldKind::Binding;
            // Bindings that come from a type's defaults are passed over; only what the document
            // sets is judged.
            if ((!one && !many) || !c.isSet(f->name)) continue;
            FieldValue v = c.value(f->name);
            std::vector<FieldValue> bindings;
            // A single binding is wrapped in a list so that one loop serves both kinds of field.
            if (one) bindings.push_back(v);
            else if (auto* list = std::get_if<FieldValue::List>(&v.value)) bindings = *list;
            for (const FieldValue& item : bindings) {
                const auto* b = std::get_if<Binding>(&item.value);
                if (!b || b->type != typeName || b->operation != operation) continue;
                // Ends the rule for this component, so a missing level count is reported once and
                // not for each binding.
                if (!checkLevelCount(c, f->name, ctx)) return;
                // Null when the argument is absent or not an int, and the message then says
                // "none". With 12 levels, 0 and 13 are reported too.
                const int* level = std::get_if<int>(&b->arg);
                if (!level || *level < 1 || *level > ctx.levelCount)
                    c.error(f->name, c.type().name + "." + f->name + ": " + typeName + "." + operation +
                                         " takes a level number from 1 to " + std::to_string(ctx.levelCount) +
                                         ", found " + (level ? std::to_string(*level) : std::string("none")));
            }
        }
    });
}

void CheckRules::run(const CheckedComponent& component, const CheckContext& context) const {
    // The most derived type's rules come first. A base type's rule still receives the whole
    // component, so it can read fields that the derived type declares.
    for (const TypeInfo* t = &component.type(); t; t = t->base) {
        // Uses find because indexing would insert an empty list for each type without rules, which
        // a const method can't do.
        auto it = rules_.find(t->name);
        if (it == rules_.end()) continue;
        for (const CheckRule& rule : it->second) rule(component, context);
    }
}

std::vector<std::string> CheckRules::typeNames() const {
    std::vector<std::string> out;
    // Each name comes once, in the map's sorted order, however many rules it has.
    for (const auto& [name, list] : rules_) out.push_back(name);
    return out;
}

}  // namespace mb
