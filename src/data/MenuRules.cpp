/*
 * Registers the check rules for the menu scene's components. Checks that need several fields at
 * once are plain functions handed to the rule set, while the simple length comparisons are built
 * by a helper that captures the field names. The rules only read the planned component and report
 * through it, and most go on after a finding so that one run shows as much as possible.
 */
#include "data/MenuRules.h"

#include <string>
#include <vector>

#include "data/CheckRules.h"

namespace mb {
namespace {

constexpr std::size_t kVariants = 3;  // the play scene knows variants 0, 1 and 2
constexpr std::size_t kStatBars = 3;  // damage, range, stability

std::string what(const CheckedComponent& c, const std::string& field) { return c.type().name + "." + field; }

// The list has at least as many entries as the other one.
void atLeastAsLong(CheckRules& rules, const std::string& type, const std::string& field, const std::string& other) {
    // Only a shortfall is an error: with 10 levels, 9 statements are reported and 12 pass.
    rules.add(type, [field, other](const CheckedComponent& c, const CheckContext&) {
        if (c.listSize(field) < c.listSize(other))
            c.error(field, what(c, field) + ": expected at least " + std::to_string(c.listSize(other)) +
                               " entries (one per entry of " + other + "), found " + std::to_string(c.listSize(field)));
    });
}

// The entry number in the messages is the list index, so it starts at 0.
void levelButtons(const CheckedComponent& c, const CheckContext&) {
    for (std::size_t i = 0; i < c.listSize("levels"); ++i) {
        const CheckedObject* b = c.linkedObject("levels", i);
        const std::string entry = what(c, "levels") + ": entry " + std::to_string(i);
        if (!b) {
            c.error("levels", entry + " links nothing");
            // The tests below read the linked object, so an entry without one must end its round
            // here.
            continue;
        }
        for (const char* kind : {"Button", "ScaleTweener"})
            if (!b->has(kind)) c.error("levels", entry + " (" + b->label() + ") has no " + kind);
        // The lock mark is the child at index 1, so two children are the least that will do; what
        // the second one is isn't tested.
        if (b->childCount < 2)
            c.error("levels", entry + " (" + b->label() + ") needs a lock mark as its second child, has " +
                                  std::to_string(b->childCount) + " children");
    }
}

void shopLists(const CheckedComponent& c, const CheckContext&) {
    // The length of Guns is the measure for the parallel lists below, even when it is wrong
    // itself. With 4 guns and 3 costs, both Guns and cost are reported.
    const std::size_t variants = c.listSize("Guns");
    if (variants != kVariants)
        c.error("Guns", what(c, "Guns") + ": expected " + std::to_string(kVariants) + " variants, found " +
                            std::to_string(variants));
    for (const char* f : {"Damage", "Range", "Stability", "cost", "gunnames"})
        if (c.listSize(f) != variants)
            c.error(f, what(c, f) + ": expected " + std::to_string(variants) + " entries (one per entry of Guns), found " +
                           std::to_string(c.listSize(f)));
    // The stat bars have a minimum only, since they go by kind of stat and not by variant.
    if (c.listSize("specs") < kStatBars)
        c.error("specs", what(c, "specs") + ": expected at least " + std::to_string(kStatBars) +
                             " stat bars (damage, range, stability), found " + std::to_string(c.listSize("specs")));
    for (const char* f : {"Guns", "specs"})
        for (std::size_t i = 0; i < c.listSize(f); ++i)
            if (!c.linkedObject(f, i)) c.error(f, what(c, f) + ": entry " + std::to_string(i) + " links nothing");
}

// Without a panel there is nothing more to test, so the missing link is reported alone.
void popupPanel(const CheckedComponent& c, const CheckContext&) {
    const CheckedObject* panel = c.linkedObject("popuppanel");
    if (!panel) {
        c.error("popuppanel", what(c, "popuppanel") + ": must link the pop-up's panel");
        return;
    }
    if (!panel->has("Animator")) c.error("popuppanel", what(c, "popuppanel") + ": " + panel->label() + " has no Animator");
    // Ancestors are counted up to the root: a panel directly below a root object has 1 and fails,
    // one level deeper has 2 and passes.
    if (panel->ancestors < 2)
        c.error("popuppanel", what(c, "popuppanel") + ": " + panel->label() +
                                  " needs a parent with a parent of its own (that object is what shows)");
}

// Every link field of the component is set.
void everyLinkSet(const CheckedComponent& c, const CheckContext&) {
    // The fields come from the type's own description, so a link field added to the component
    // later is checked without a change here. Fields of other kinds are passed over.
    for (const FieldInfo* f : c.type().allFields()) {
        const FieldKind kind = f->type.kind;
        if (kind != FieldKind::Object && kind != FieldKind::Component) continue;
        if (!c.linkedObject(f->name)) c.error(f->name, what(c, f->name) + ": not set");
    }
}

}  // namespace

void addMenuRules(CheckRules& rules) {
    rules.add("MainMenu", everyLinkSet);

    rules.listMatchesLevels("levelselection", "levels");
    rules.bindingArgCoversLevels("levelselection", "selected_level");
    atLeastAsLong(rules, "levelselection", "lvlpos", "levels");
    atLeastAsLong(rules, "levelselection", "headstatements", "levels");
    rules.add("levelselection", levelButtons);

    rules.add("gunselection", shopLists);
    rules.add("popup", popupPanel);
}

}  // namespace mb
