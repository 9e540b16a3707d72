#include "menus/PanelSwitch.h"

#include "platform/World.h"

namespace mb {

void PanelSwitch::Show(GameObject* panel) {
    if (panel) panel->setActive(true);
}

void PanelSwitch::Hide(GameObject* panel) {
    if (panel) panel->setActive(false);
}

void PanelSwitch::reflect(TypeBuilder<PanelSwitch>& t) {
    t.op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
}

}  // namespace mb
