/*
 * Hands the sound over to the panel on activation: `gamesound`, when linked, is deactivated, and
 * an AudioSource on the panel's object, when present, is enabled.
 */
#include "menus/panelsound.h"

#include "platform/Audio.h"
#include "platform/World.h"

namespace mb {

void panelsound::onEnable() {
    if (GameObject* sound = gamesound.get()) sound->setActive(false);
    if (AudioSource* own = gameObject().getComponent<AudioSource>()) own->setEnabled(true);
}

void panelsound::reflect(TypeBuilder<panelsound>& t) { t.field("gamesound", &panelsound::gamesound); }

}  // namespace mb
