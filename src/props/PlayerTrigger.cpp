/*
 * Counts the tagged colliders inside a trigger and runs the bindings only when the count leaves or
 * returns to zero, so a second collider entering fires nothing.
 */
#include "props/PlayerTrigger.h"

#include "platform/Physics.h"
#include "platform/World.h"

namespace mb {

void PlayerTrigger::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tag)) return;
    if (inside_++ == 0) run(onEnter);
}

void PlayerTrigger::onTriggerExit(Collider& other) {
    // After onDisable has zeroed the count, a late exit must not take it below zero.
    if (!other.gameObject().compareTag(tag) || inside_ == 0) return;
    if (--inside_ == 0) run(onExit);
}

void PlayerTrigger::run(const std::vector<Binding>& calls) {
    std::vector<Binding> copy = calls;  // a call may change the list
    for (const Binding& b : copy) invokeBinding(b, OpArg{}, world().log());
}

void PlayerTrigger::reflect(TypeBuilder<PlayerTrigger>& t) {
    t.field("tag", &PlayerTrigger::tag).field("onEnter", &PlayerTrigger::onEnter).field("onExit", &PlayerTrigger::onExit);
}

}  // namespace mb
