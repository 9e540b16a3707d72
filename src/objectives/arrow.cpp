#include "objectives/arrow.h"

namespace mb {

void arrow::update() {
    GameObject* target = arrowTarget.get();
    if (!target) return;
    transform().lookAt(target->transform().position(), Vec3::up());
}

void arrow::setarowtarget(GameObject* setarrow) { arrowTarget = setarrow; }

// setarowtarget takes a scene object; it is registered once bound operations can carry one.
void arrow::reflect(TypeBuilder<arrow>& t) {
    t.field("arrowTarget", &arrow::arrowTarget);
}

}  // namespace mb
