/*
 * Checks every frame whether the player is driving, switches off the control set that belongs to
 * the driver's form and remembers it, then switches the remembered sets back on once the driving
 * ends.
 */
#include "play/FormButtons.h"

#include "level/levelmanager.h"
#include "platform/Reflection.h"
#include "platform/World.h"
#include "play/Cockpit.h"
#include "play/VehicleUser.h"

namespace mb {

void FormButtons::update() {
    const VehicleUser* user = vehicleUser.get();
    // At the wheel of a vehicle or at the controls of an aircraft.
    const bool driving = user && (user->driving() || Cockpit::occupied(world()));
    if (!driving) {
        for (const Ref<GameObject>& set : hidden_)
            if (GameObject* o = set.get()) o->setActive(true);
        hidden_.clear();
        return;
    }
    const levelmanager* lm = levelmanager::instance.get();
    const GameObject* driver = user->player.get();
    if (!lm || !driver) return;
    // Players and controls pair up by index, so the loop stops at the shorter list.
    for (std::size_t k = 0; k < lm->players.size() && k < lm->controls.size(); ++k) {
        GameObject* set = lm->controls[k].get();
        // Skipping a set that is already off keeps it from being recorded twice, and from being
        // switched on at the end when it was hidden before the drive.
        if (lm->players[k].get() != driver || !set || !set->activeSelf()) continue;
        set->setActive(false);
        hidden_.push_back(set);
    }
}

void FormButtons::reflect(TypeBuilder<FormButtons>& t) { t.field("vehicleUser", &FormButtons::vehicleUser); }

}  // namespace mb
