#pragma once
// The hint line that follows what the player controls: walking as the robot, the beast, the car
// form, a vehicle the robot got into, or an aircraft in flight; the keyboard's keys, or the pad's buttons while a pad is
// in use. On a touch screen the on-screen controls carry their own labels and the line is empty.

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class Text;
class VehicleUser;

class ControlHints : public Component {
public:
    Ref<Text> text;
    Ref<VehicleUser> vehicleUser;  // absent: never driving a vehicle
    std::string walking = "WASD walk \u00b7 Shift run \u00b7 Space jump \u00b7 E get in \u00b7 F beast \u00b7 C car \u00b7 Esc pause";
    std::string beast = "WASD run \u00b7 Shift sprint \u00b7 Space jump \u00b7 F robot \u00b7 Esc pause";
    std::string car = "W/S drive and reverse \u00b7 A/D steer \u00b7 Space hand brake \u00b7 R reset \u00b7 C robot";
    std::string driving = "W/S drive and reverse \u00b7 A/D steer \u00b7 Space hand brake \u00b7 R reset \u00b7 E get out";
    std::string padWalking = "Left stick walk \u00b7 A jump \u00b7 B get in \u00b7 X beast \u00b7 LB car \u00b7 Start pause";
    std::string padBeast = "Left stick run \u00b7 A jump \u00b7 X robot \u00b7 Start pause";
    std::string padCar = "Left stick drive \u00b7 A hand brake \u00b7 Back reset \u00b7 LB robot";
    std::string padDriving = "Left stick drive \u00b7 A hand brake \u00b7 Back reset \u00b7 B get out";
    std::string flying = "W/S throttle \u00b7 A/D roll \u00b7 Mouse pitch and turn \u00b7 Click fire \u00b7 Q weapon \u00b7 V view \u00b7 Esc pause";
    std::string padFlying = "Left stick throttle and roll \u00b7 Right stick pitch and turn \u00b7 RT fire \u00b7 Y weapon \u00b7 R3 view \u00b7 Start pause";

    // Which line shows now: "walking", "beast", "car", "driving" or "flying".
    std::string state() const;

    void update() override;
    static void reflect(TypeBuilder<ControlHints>& t);
};

}  // namespace mb
