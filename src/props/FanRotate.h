#pragma once
// A spinner: every physics step it turns its object by `speed` degrees about one of its own axes
// (X, Y or Z; any other value spins about x). The rate is per physics step, not per second.

#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class FanRotate : public Component {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float speed = 1.0f;  // degrees per physics step
    Axis RotateAxis = Axis::Y;

    void fixedUpdate() override;
    // The unit vector of the axis.
    static Vec3 axisVector(Axis axis);

    static void reflect(TypeBuilder<FanRotate>& t);
};

}  // namespace mb
