#include "menus/Toast.h"

#include "platform/GameObject.h"
#include "platform/Reflection.h"

namespace mb {

void Toast::onEnable() {
    cancelInvoke("hide");  // shown again: the time counts from now
    invoke("hide", seconds);
}

void Toast::onDisable() { cancelInvoke("hide"); }

void Toast::hide() { gameObject().setActive(false); }

void Toast::reflect(TypeBuilder<Toast>& t) { t.field("seconds", &Toast::seconds).op("hide", &Toast::hide); }

}  // namespace mb
