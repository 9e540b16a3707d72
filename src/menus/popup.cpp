/*
 * Shows a pop-up on activation and lets a paused game run for a while meanwhile. The two jobs are
 * independent: the pause handling runs on activations that show nothing too, and `wait` is
 * scheduled only if the time scale was exactly 0. The state kept between activations is `i`.
 */
#include "menus/popup.h"

#include "platform/Animator.h"
#include "platform/World.h"

namespace mb {

void popup::onEnable() {
    Time& time = world().time();
    if (time.timeScale() == 0.0f) {
        time.setTimeScale(1.0f);
        invoke("wait", kRunTime);
    }
    if (i == 1) {
        GameObject* panel = popuppanel.get();
        Transform* parent = panel ? panel->transform().parent() : nullptr;
        // The animator sits on the panel itself, but the object to activate is its grandparent, so
        // both ancestors must exist.
        Transform* shown = parent ? parent->parent() : nullptr;
        if (!shown) {
            world().log().error("popup.popuppanel: needs an object with a parent that has a parent of its own");
        } else {
            shown->gameObject().setActive(true);
            if (Animator* animator = panel->getComponent<Animator>()) animator->setEnabled(true);
            else world().log().error("popup.popuppanel: " + panel->name() + " has no Animator");
        }
    }
    // Alternates 1, -1, 1; with `always` it stays 1. The flip also follows an activation that
    // logged an error.
    if (!always) i = -i;
}

void popup::onDisable() {
    if (GameObject* panel = popuppanel.get())
        if (Animator* animator = panel->getComponent<Animator>()) animator->setEnabled(false);
}

void popup::wait() { world().time().setTimeScale(0.0f); }

void popup::reflect(TypeBuilder<popup>& t) {
    t.field("popuppanel", &popup::popuppanel)
        .field("always", &popup::always)
        // Registered only so that its delayed call finds it by name.
        .op("wait", &popup::wait);
}

}  // namespace mb
