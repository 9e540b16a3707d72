#include "data/CombatRules.h"

#include <string>
#include <variant>

#include "data/CheckRules.h"

namespace mb {

namespace {

std::string on(const CheckedComponent& c) { return c.type().name + " on " + c.object().label(); }

}  // namespace

void addCombatRules(CheckRules& rules) {
    // The health component plays from its hit sounds on every hit: the list must be given (it may
    // be empty), and the player's needs its health bar.
    rules.add("DamageManager", [](const CheckedComponent& c, const CheckContext&) {
        if (!c.isSet("HitSound"))
            c.error("", on(c) + ": HitSound must be given (an empty list plays nothing)");
    });
    rules.add("DamageManager", [](const CheckedComponent& c, const CheckContext& ctx) {
        // A prefab can't link the scene's HUD: its instance in the scene sets the bar.
        if (ctx.scene && c.object().tag == "Player" && !c.linkedObject("healthbar"))
            c.error("healthbar", on(c) + ": the player's health component must link the HUD's health bar (a Slider)");
    });
    rules.add("enemywatch", [](const CheckedComponent& c, const CheckContext& ctx) {
        if (!c.object().has("WeaponController"))
            c.error("", on(c) + ": a sentry needs a WeaponController on its object to fire");
        // A prefab's instances give the watched objects; a sentry inside a level or prefab instance
        // gets them from the scene's overrides, which the built scene's check (EnemyContentCheck.h)
        // sees, naming the level file.
        if (!ctx.scene || c.object().id.find('/') != std::string::npos) return;
        const std::size_t n = c.listSize("target");
        if (n < 3)
            c.error("target", "enemywatch.target: the sentry watches entries 0, 1 and 2, found " + std::to_string(n) +
                                  " entries");
        for (std::size_t i = 0; i < n && i < 3; ++i)
            if (!c.linkedObject("target", i))
                c.error("target", "enemywatch.target: entry " + std::to_string(i) + " links nothing");
    });
    rules.listLength("GameUI", "weaponicons", 4);
    rules.add("GameUI", [](const CheckedComponent& c, const CheckContext& ctx) {
        for (const char* f : {"killedtext", "Reloadingtext", "ammotext"})
            if (!c.linkedObject(f)) c.error(f, std::string("GameUI.") + f + ": must link a text label");
        for (std::size_t i = 0; i < c.listSize("weaponicons"); ++i)
            if (!c.linkedObject("weaponicons", i))
                c.error("weaponicons", "GameUI.weaponicons: entry " + std::to_string(i) + " links nothing");
        if (!c.object().has("AudioSource")) c.error("", on(c) + ": the weapon-change click needs an AudioSource on its object");
        if (!ctx.scene) return;
        if (!ctx.types.count("GameManager")) c.error("", on(c) + ": the scene has no GameManager to count kills");
        if (!ctx.types.count("PlayerController"))
            c.error("", on(c) + ": the scene has no PlayerController with a WeaponController to show");
    });
    for (const char* f : {"Damage", "Range", "Stability"}) rules.listLength("VariantArms", f, 3);
    // Armour is asked by the health component on its object; what it yields to is set on the
    // scene's instance (a prefab can't link the player's forms).
    rules.add("Armour", [](const CheckedComponent& c, const CheckContext& ctx) {
        if (!c.object().has("DamageManager"))
            c.error("", on(c) + ": armour needs a DamageManager on its object (it only scales that one's hits)");
        const FieldValue factor = c.value("ShotFactor");
        if (const float* f = std::get_if<float>(&factor.value); f && (*f < 0.0f || *f > 1.0f))
            c.error("ShotFactor", "Armour.ShotFactor: the share of a hit that gets through lies between 0 and 1, found " +
                                      std::to_string(*f));
        if (!ctx.scene) return;
        const std::size_t n = c.listSize("YieldsTo");
        if (n == 0) c.error("YieldsTo", on(c) + ": nothing hurts it in full (YieldsTo is empty): the beast, the car?");
        for (std::size_t i = 0; i < n; ++i)
            if (!c.linkedObject("YieldsTo", i))
                c.error("YieldsTo", "Armour.YieldsTo: entry " + std::to_string(i) + " links nothing");
    });
    rules.add("Spawner", [](const CheckedComponent& c, const CheckContext&) {
        if (!c.linkedObject("Objectman")) c.error("Objectman", "Spawner.Objectman: must link the template to copy");
    });
}

}  // namespace mb
