#pragma once
// The hint line that follows what the player controls: walking as the robot, the beast, the car
// form, a vehicle the robot got into, or an aircraft in flight; the keyboard's keys, or the pad's buttons while a pad is
// in use. On a touch screen the on-screen controls carry their own labels and the line is empty.
// An action's name in braces ("{jump} jump") shows the player's own binding of it.

#include <cstdint>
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
    std::string walking = "WASD walk \u00b7 {run} run \u00b7 {jump} jump \u00b7 {vehicle} get in \u00b7 {changeForm} beast \u00b7 "
                          "{carForm} car \u00b7 {pause} pause";
    std::string beast = "WASD run \u00b7 {run} sprint \u00b7 {jump} jump \u00b7 {changeForm} robot \u00b7 {pause} pause";
    std::string car = "W/S drive and reverse \u00b7 A/D steer \u00b7 {jump} hand brake \u00b7 {reset} reset \u00b7 {carForm} robot";
    std::string driving =
        "W/S drive and reverse \u00b7 A/D steer \u00b7 {jump} hand brake \u00b7 {reset} reset \u00b7 {vehicle} get out";
    std::string padWalking = "Left stick walk \u00b7 {jump} jump \u00b7 {vehicle} get in \u00b7 {changeForm} beast \u00b7 "
                             "{carForm} car \u00b7 {pause} pause";
    std::string padBeast = "Left stick run \u00b7 {jump} jump \u00b7 {changeForm} robot \u00b7 {pause} pause";
    std::string padCar = "Left stick drive \u00b7 {jump} hand brake \u00b7 {reset} reset \u00b7 {carForm} robot";
    std::string padDriving = "Left stick drive \u00b7 {jump} hand brake \u00b7 {reset} reset \u00b7 {vehicle} get out";
    std::string flying = "W/S throttle \u00b7 A/D roll \u00b7 Mouse pitch and turn \u00b7 {fire} fire \u00b7 {switchWeapon} weapon \u00b7 "
                         "{nextCamera} view \u00b7 {pause} pause";
    std::string padFlying = "Left stick throttle and roll \u00b7 Right stick pitch and turn \u00b7 {fire} fire \u00b7 "
                            "{switchWeapon} weapon \u00b7 {nextCamera} view \u00b7 {pause} pause";

    // Which line shows now: "walking", "beast", "car", "driving" or "flying".
    std::string state() const;

    void update() override;
    static void reflect(TypeBuilder<ControlHints>& t);

private:
    // The last line shown, as written and as filled in, and what it was filled from.
    std::string written_;
    std::string filled_;
    std::uint64_t mapVersion_ = 0;
    bool pad_ = false;
};

}  // namespace mb
