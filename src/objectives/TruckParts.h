#pragma once
// The parts of a truck of the vehicle physics package that the transport zones switch: its rigid
// body and vehicle controller (on the truck's own object) and its direct child "Wheel Colliders".
// Each is nullptr when the truck lacks it.

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"

namespace mb::truckparts {

inline constexpr const char* kWheelsName = "Wheel Colliders";

inline Rigidbody* body(GameObject& truck) { return truck.getComponent<Rigidbody>(); }
inline VehicleController* controller(GameObject& truck) { return truck.getComponent<VehicleController>(); }
inline GameObject* wheels(GameObject& truck) {
    Transform* t = truck.transform().find(kWheelsName);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace mb::truckparts
