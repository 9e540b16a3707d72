/*
 * Re-aims the object each frame at the target's current position, so a moving target is followed;
 * without a target the last rotation stays.
 */
#include "objectives/arrow.h"

namespace mb {

void arrow::update() {
    GameObject* target = arrowTarget.get();
    if (!target) return;
    transform().lookAt(target->transform().position(), Vec3::up());
}

void arrow::setarowtarget(GameObject* setarrow) { arrowTarget = setarrow; }

void arrow::reflect(TypeBuilder<arrow>& t) {
    t.field("arrowTarget", &arrow::arrowTarget).op("setarowtarget", &arrow::setarowtarget);
}

}  // namespace mb
