/*
 * Both activation hooks go through setAnimators, which walks `wing` and passes over null entries
 * and objects without an Animator.
 */
#include "props/wings.h"

#include "platform/Animator.h"

namespace mb {

void wings::onEnable() { setAnimators(true); }
void wings::onDisable() { setAnimators(false); }

void wings::setAnimators(bool on) {
    for (const Ref<GameObject>& w : wing)
        if (Animator* animator = w ? w->getComponent<Animator>() : nullptr) animator->setEnabled(on);
}

void wings::reflect(TypeBuilder<wings>& t) { t.field("wing", &wings::wing); }

}  // namespace mb
