/*
 * Keeps each minimap's object above its target after the frame's movement, and keeps the list from
 * which the one to draw is picked. Enabling and disabling a Minimap enters it in and takes it off
 * the Minimaps service.
 */
#include "platform/Minimap.h"

#include <algorithm>

#include "platform/Reflection.h"
#include "platform/World.h"

namespace mb {

void Minimap::setTarget(Transform* target) {
    target_ = target ? Ref<GameObject>(&target->gameObject()) : Ref<GameObject>();
}

Transform* Minimap::target() const {
    GameObject* o = target_.get();
    return o ? &o->transform() : nullptr;
}

void Minimap::onEnable() { world().service<Minimaps>().add(*this); }

void Minimap::onDisable() { world().service<Minimaps>().remove(*this); }

void Minimap::lateUpdate() {
    Transform* t = target();
    if (!t) return;
    transform().setPosition(t->position() + Vec3{0.0f, height, 0.0f});
    // A pitch of 90 looks straight down, and the yaw then turns the view's up to the target's
    // heading: at yaw 90, up points along +x.
    if (rotateWithTarget) transform().setRotation(Quat::euler(90.0f, t->eulerAngles().y, 0.0f));
}

void Minimap::reflect(TypeBuilder<Minimap>& t) {
    t.field("height", &Minimap::height)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .property("target", &Minimap::targetObject, &Minimap::setTargetObject)
        .field("frame", &Minimap::frame)
        .field("range", &Minimap::range)
        .field("background", &Minimap::background)
        .field("playerColor", &Minimap::playerColor);
}

void Minimaps::add(Minimap& map) {
    // Enabling twice leaves one entry, moved to the end.
    remove(map);
    maps_.push_back(&map);
}

void Minimaps::remove(const Minimap& map) {
    // Also sweeps out entries whose minimap is no longer present.
    std::erase_if(maps_, [&](const Ref<Minimap>& m) { return !m.present() || m.get() == &map; });
}

Minimap* Minimaps::shown() const {
    for (const Ref<Minimap>& m : maps_)
        if (Minimap* map = m.get(); map && map->frame.present()) return map;
    return nullptr;
}

}  // namespace mb
