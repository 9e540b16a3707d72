/*
 * Gives buttons two operations that switch a panel's active state, both clicking through one
 * shared helper.
 */
#include "menus/PanelSwitch.h"

#include "menus/Toast.h"
#include "platform/World.h"

namespace mb {

void PanelSwitch::click() {
    if (AudioSource* s = source.get()) s->playOneShot(buttonSound);
}

void PanelSwitch::Show(GameObject* panel) {
    // A null panel still clicks, because silence needs an actual Toast on the panel; Hide clicks
    // for toasts too.
    if (!panel || !panel->getComponent<Toast>()) click();
    if (panel) panel->setActive(true);
}

void PanelSwitch::Hide(GameObject* panel) {
    click();
    if (panel) panel->setActive(false);
}

void PanelSwitch::reflect(TypeBuilder<PanelSwitch>& t) {
    t.field("buttonSound", &PanelSwitch::buttonSound)
        .field("source", &PanelSwitch::source)
        .op("Show", &PanelSwitch::Show)
        .op("Hide", &PanelSwitch::Hide);
}

}  // namespace mb
