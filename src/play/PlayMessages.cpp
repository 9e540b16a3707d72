/*
 * Runs one countdown, `left_`, that `show` starts and `update` wears down; there is no queue, so a
 * new message replaces the current one and restarts the time.
 */
#include "play/PlayMessages.h"

#include "platform/GameObject.h"
#include "platform/Reflection.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb {

void PlayMessages::show(const std::string& message, float seconds) {
    shown_ = message;
    left_ = seconds;
    if (Text* t = text.get()) t->setText(message);
    if (GameObject* p = panel.get()) p->setActive(true);
}

PlayMessages* PlayMessages::in(World& world) { return world.findFirst<PlayMessages>(); }

void PlayMessages::update() {
    if (left_ <= 0.0f) return;
    left_ -= world().time().unscaledDeltaTime();
    // Past this line comes just the frame in which the time runs out; later frames leave at the
    // first check.
    if (left_ > 0.0f) return;
    shown_.clear();
    if (GameObject* p = panel.get()) p->setActive(false);
}

void PlayMessages::reflect(TypeBuilder<PlayMessages>& t) {
    t.field("panel", &PlayMessages::panel).field("text", &PlayMessages::text);
}

}  // namespace mb
