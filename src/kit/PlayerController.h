#pragma once
// The player's hands on the kit: while its input-active flag is on, the input map's fire action
// fires the weapon controller on this object (held: as fast as the weapon allows), the
// switch-weapon action moves to the next weapon, and every shot goes to the point under the
// crosshair (the aim camera's view, raised by AimRaise). On an aircraft it also flies: move forward and
// back set the throttle, move right and left roll, look turns and pitches.

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class PlayerController : public Component {
public:
    bool Active = true;           // the input-active flag (the HUD writes it)
    Ref<GameObject> AimCamera;    // none: shots go along the weapon's forward
    float AimDistance = 300.0f;   // the aim point when nothing is under the crosshair
    // Degrees the aim is raised above the aim camera's view: a chase camera looks down on the
    // robot, so its crosshair sits this much above the middle of the screen.
    float AimRaise = 0.0f;
    float LookPitch = 0.05f;      // pitch input per unit of the look axis (of a frame)
    float LookYaw = 0.05f;

    void update() override;
    static void reflect(TypeBuilder<PlayerController>& t);

    // The controller of the aircraft the player flies now (switched on, on an active object whose
    // flight controller is on), if any.
    static PlayerController* flying(World& world);

private:
    void fly();
    float throttle_ = 0.5f;
};

}  // namespace mb
