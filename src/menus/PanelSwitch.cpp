#include "menus/PanelSwitch.h"

#include "platform/World.h"

namespace mb {

namespace {

void click(const PanelSwitch& p) {
    if (AudioSource* s = p.source.get()) s->playOneShot(p.buttonSound);
}

}  // namespace

void PanelSwitch::Show(GameObject* panel) {
    click(*this);
    if (panel) panel->setActive(true);
}

void PanelSwitch::Hide(GameObject* panel) {
    click(*this);
    if (panel) panel->setActive(false);
}

void PanelSwitch::reflect(TypeBuilder<PanelSwitch>& t) {
    t.field("buttonSound", &PanelSwitch::buttonSound)
        .field("source", &PanelSwitch::source)
        .op("Show", &PanelSwitch::Show)
        .op("Hide", &PanelSwitch::Hide);
}

}  // namespace mb
