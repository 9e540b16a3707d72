/*
 * Scales a unit axis by the speed to get the turn in degrees and applies it in the object's own
 * space.
 */
#include "props/FanRotate.h"

#include "platform/Transform.h"

namespace mb {

Vec3 FanRotate::axisVector(Axis axis) {
    switch (axis) {
        // Leaves the switch for the x return below, which values outside the enum reach too.
        case Axis::X: break;
        case Axis::Y: return {0, 1, 0};
        case Axis::Z: return {0, 0, 1};
    }
    return {1, 0, 0};
}

void FanRotate::fixedUpdate() { transform().rotate(axisVector(RotateAxis) * speed, Space::Self); }

void FanRotate::reflect(TypeBuilder<FanRotate>& t) {
    t.field("speed", &FanRotate::speed)
        .enumField("RotateAxis", &FanRotate::RotateAxis, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
}

}  // namespace mb
