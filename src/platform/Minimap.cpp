#include "platform/Minimap.h"

#include "platform/Reflection.h"

namespace mb {

void Minimap::setTarget(Transform* target) {
    target_ = target ? Ref<GameObject>(&target->gameObject()) : Ref<GameObject>();
}

Transform* Minimap::target() const {
    GameObject* o = target_.get();
    return o ? &o->transform() : nullptr;
}

void Minimap::lateUpdate() {
    Transform* t = target();
    if (!t) return;
    transform().setPosition(t->position() + Vec3{0.0f, height, 0.0f});
    if (rotateWithTarget) transform().setRotation(Quat::euler(90.0f, t->eulerAngles().y, 0.0f));
}

void Minimap::reflect(TypeBuilder<Minimap>& t) {
    t.field("height", &Minimap::height)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .property("target", &Minimap::targetObject, &Minimap::setTargetObject);
}

}  // namespace mb
