#pragma once
// Getting into a vehicle, driving it and getting out again. The vehicle action next to a vehicle
// (within `reach` of its body) puts the player in: the walking form goes away, the vehicle's
// controller gets the player as its driver, the camera and the minimap follow the vehicle, and the
// move axis drives it (up: throttle, down: brake then reverse, sideways: steer; jump: brake).
// The vehicle action again gets out: the player stands beside the vehicle, on the first side that
// is free (left, right, behind, ahead), facing the vehicle's way, and the camera follows it again.
//
// Within reach of a vehicle it can enter (or of an aircraft's Cockpit, which takes the player in
// itself), `prompt` shows with "E — get in" in `promptText` (the pad's button on a pad, the touch
// control's label on a touch screen); the vehicle action with nothing to enter says why in the
// scene's PlayMessages. Getting in and out plays the door.
// A vehicle someone else drives (`driver` set) can't be entered. Nothing happens while the game
// is paused.
//
// Sits on an object that stays active while the player drives (the player's own object does not).

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "play/DriveInput.h"

namespace mb {

class FollowCamera;
class Minimap;
class Text;
class VehicleController;

// How far `point` lies from a vehicle's body box (its box collider, else a car's; 0 inside), metres.
float distanceToBody(const GameObject& vehicle, Vec3 point);

class VehicleUser : public Component {
public:
    Ref<GameObject> player;
    Ref<FollowCamera> camera;
    Ref<Minimap> minimap;
    float reach = 3.0f;  // metres between the player and the vehicle's body
    float drivingDistance = 11.0f;
    float drivingHeight = 2.4f;
    Ref<GameObject> prompt;
    Ref<Text> promptText;

    VehicleController* vehicle() const;
    bool driving() const { return vehicle() != nullptr; }
    // The nearest vehicle within reach of the player that nobody else drives, if any.
    VehicleController* vehicleInReach() const;
    bool promptShown() const;
    bool enter(VehicleController& vehicle);
    void exit();

    void update() override;
    static void reflect(TypeBuilder<VehicleUser>& t);

private:
    // The nearest vehicle within reach, taken or not.
    VehicleController* nearest(bool includeTaken) const;
    mutable std::vector<VehicleController*> vehicles_;  // the scene's vehicles at the last look
    void updatePrompt(VehicleController* inReach);

    Ref<VehicleController> vehicle_;
    DriveState drive_;
    Vec3 enteredAt_;  // where the vehicle stood when the player got in (for the log)
    Ref<VehicleController> inReach_;  // looked up every kPromptInterval seconds for the prompt
    bool cockpitInReach_ = false;     // an aircraft to get into, looked up with it
    float sinceLook_ = 1e9f;
    float walkingDistance_ = 7.0f;
    float walkingHeight_ = 1.6f;
};

}  // namespace mb
