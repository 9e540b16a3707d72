#pragma once
// The form-change buttons go while the player drives a vehicle or flies an aircraft: the control
// set of the form at the wheel (the level manager's `controls` entry of that form) hides when the
// player gets in and shows again when the player gets out, so "To Car" and "To Beast" are never
// offered from a truck's cab or a cockpit. The form keys follow the buttons (FormKeys does nothing while the set is hidden).

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class VehicleUser;

class FormButtons : public Component {
public:
    Ref<VehicleUser> vehicleUser;

    void update() override;
    static void reflect(TypeBuilder<FormButtons>& t);

private:
    std::vector<Ref<GameObject>> hidden_;  // the control sets hidden for the drive
};

}  // namespace mb
