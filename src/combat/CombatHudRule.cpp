/*
 * Decides whether the combat HUD shows and whose weapons it presents. start() works out the
 * selected level's enemy count and hands it to the GameUI; update() shows the HUD root only while
 * that count is above zero. It then asks findPlayed() which entry of played is in use and calls
 * showWeapons() when the answer differs from playing_. That index also picks from weaponPanels, so
 * the two lists must keep the same order.
 */
#include "combat/CombatHudRule.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "combat/DamageManager.h"
#include "combat/GameUI.h"
#include "combat/Spawner.h"
#include "kit/PlayerController.h"
#include "kit/WeaponController.h"
#include "level/levelmanager.h"
#include "platform/FlightController.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb {

namespace {

// The player controller of what is played: on it or under it, active.
PlayerController* handsOf(GameObject& o) {
    // The object itself is tried before its children, depth first, and the first match wins. An
    // inactive child cuts off everything below it.
    if (PlayerController* p = o.getComponent<PlayerController>(); p && p->isActiveAndEnabled()) return p;
    for (Transform* child : o.transform().children())
        if (child->gameObject().activeSelf())
            if (PlayerController* p = handsOf(child->gameObject())) return p;
    return nullptr;
}

}  // namespace

std::int32_t CombatHudRule::countEnemies(GameObject& setUp, bool* spawns) {
    std::int32_t n = 0;
    bool spawner = false;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (o.getComponent<DamageManager>() && !o.compareTag("Player") && !o.compareTag("traffic")) ++n;
        if (const Spawner* s = o.getComponent<Spawner>(); s && s->enemyCount > 0.0f) {
            n += static_cast<std::int32_t>(std::ceil(s->enemyCount));
            spawner = true;
        }
        for (Transform* child : o.transform().children()) visit(child->gameObject());
    };
    visit(setUp);
    if (spawns) *spawns = spawner;
    return n;
}

void CombatHudRule::start() {
    enemies_ = 0;
    if (const levelmanager* lm = levelmanager::instance.get()) {
        // selectedlevel counts from 1 and the lists from 0; a value outside the list leaves the
        // enemy count at 0, which hides the HUD.
        const std::int64_t level = static_cast<std::int64_t>(lm->selectedlevel) - 1;
        if (level >= 0 && level < static_cast<std::int64_t>(lm->levels.size()))
            if (GameObject* setUp = lm->levels[static_cast<std::size_t>(level)].get()) {
                bool spawns = false;
                enemies_ = countEnemies(*setUp, &spawns);
                if (enemies_ > 0 && level < static_cast<std::int64_t>(lm->targets.size())) {
                    const std::int32_t targets = lm->targets[static_cast<std::size_t>(level)];
                    // Without a spawner the target only caps the count: 5 enemies and a target of
                    // 3 give 3. With one, the target replaces it: 2 counted and a target of 10
                    // give 10. A target of 0 or less changes nothing.
                    if (targets > 0) enemies_ = spawns ? targets : std::min(enemies_, targets);
                }
            }
    }
    if (GameUI* ui = hud.get()) ui->totalenemies = enemies_;
    update();
}

// Returns the index of the first entry that qualifies, or -1. Drivers are gathered in a pass of
// their own because a form may stand before its vehicle in played.
int CombatHudRule::findPlayed() const {
    // A vehicle is played while driven; a form while it shows and drives nothing.
    std::vector<const GameObject*> drivers;
    for (const Ref<GameObject>& entry : played)
        if (const GameObject* e = entry.get(); e && e->activeInHierarchy())
            if (const VehicleController* v = e->getComponent<VehicleController>(); v && v->driver)
                drivers.push_back(v->driver.get());
    for (std::size_t k = 0; k < played.size(); ++k) {
        const GameObject* e = played[k].get();
        if (!e || !e->activeInHierarchy()) continue;
        if (const VehicleController* v = e->getComponent<VehicleController>()) {
            if (v->driver) return static_cast<int>(k);
            continue;
        }
        if (const FlightController* flight = e->getComponent<FlightController>()) {
            if (flight->isActiveAndEnabled()) return static_cast<int>(k);
            continue;
        }
        if (std::find(drivers.begin(), drivers.end(), e) != drivers.end()) continue;
        // The drivers list covers only active vehicles in played; this search also finds a vehicle
        // outside that list which the form is driving.
        bool drivesOther = false;
        for (const VehicleController* v : world().findAll<VehicleController>())
            if (v->driver.get() == e) drivesOther = true;
        if (!drivesOther) return static_cast<int>(k);
    }
    return -1;
}

void CombatHudRule::showWeapons(int entry) {
    // A panel may serve several entries (the robot's four weapons, an aircraft's four): it shows
    // while one of them is played.
    const GameObject* shown =
        entry >= 0 && static_cast<std::size_t>(entry) < weaponPanels.size() ? weaponPanels[entry].get() : nullptr;
    for (std::size_t k = 0; k < weaponPanels.size(); ++k)
        if (GameObject* panel = weaponPanels[k].get()) {
            // Compares the panels themselves, not their indices, so a panel listed for several
            // entries isn't switched off again by a later slot.
            const bool on = panel == shown;
            if (panel->activeSelf() != on) panel->setActive(on);
        }
    GameObject* e = entry >= 0 && static_cast<std::size_t>(entry) < played.size() ? played[entry].get() : nullptr;
    PlayerController* hands = e ? handsOf(*e) : nullptr;
    WeaponController* weapons = hands ? hands->gameObject().getComponent<WeaponController>() : nullptr;
    if (GameObject* r = readout.get(); r && r->activeSelf() != (weapons != nullptr)) r->setActive(weapons != nullptr);
    GameUI* ui = hud.get();
    // With entry -1 weapons is null, so the work ends here with panels and readout hidden. Past
    // this point entry is a valid index into played.
    if (!ui || !weapons) return;
    ui->play = hands;
    ui->weapon = weapons;
    // The HUD waits for the weapon after the one now in hand (a single weapon never moves on). Where
    // the HUD's four icons are this entry's, they show the weapon in hand again.
    const std::int32_t current = weapons->CurrentWeapon;
    // The remainder wraps round: with four icons, weapon 3 in hand makes the HUD wait for 0.
    ui->i = (current + 1) % GameUI::kIcons;
    const GameObject* panel = static_cast<std::size_t>(entry) < weaponPanels.size() ? weaponPanels[entry].get() : nullptr;
    for (std::size_t k = 0; k < ui->weaponicons.size(); ++k)
        if (GameObject* icon = ui->weaponicons[k].get(); icon && panel && icon->transform().isChildOf(panel->transform()))
            icon->setActive(static_cast<std::int32_t>(k) == current);
}

void CombatHudRule::update() {
    GameObject* root = combatHud.get();
    if (!root) return;
    const bool on = enemies_ > 0;
    if (root->activeSelf() != on) root->setActive(on);
    if (!on) return;
    const int now = findPlayed();
    // Panels and icons are set only when the played entry changes, so what happens to them in
    // between isn't overwritten each frame.
    if (now == playing_) return;
    playing_ = now;
    showWeapons(now);
}

void CombatHudRule::reflect(TypeBuilder<CombatHudRule>& t) {
    t.field("combatHud", &CombatHudRule::combatHud)
        .field("hud", &CombatHudRule::hud)
        .field("played", &CombatHudRule::played)
        .field("weaponPanels", &CombatHudRule::weaponPanels)
        .field("readout", &CombatHudRule::readout);
}

}  // namespace mb
