#pragma once
// Turns the model of a wheel with its physics wheel: the spin about the axle as the vehicle rolls,
// and the steering angle on a wheel that steers. The model keeps the pose the scene data gave it
// (a cylinder laid on its side) and turns from there.
//
//   truck
//     Wheel FL          MeshRenderer (cylinder), WheelModel {wheel: "@fl:VehicleWheel"}
//     Wheel Colliders
//       FL  (id fl)     VehicleWheel

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class VehicleWheel;

class WheelModel : public Component {
public:
    Ref<VehicleWheel> wheel;

    void start() override;
    void lateUpdate() override;
    static void reflect(TypeBuilder<WheelModel>& t);

private:
    Quat rest_;
};

}  // namespace mb
