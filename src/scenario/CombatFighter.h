#pragma once
// Who fights, for the autopilot's fighting verbs (CombatAutopilot.h): the player form shown and
// what it fights with, and the pieces every attack uses: whether a shot would reach the target,
// the trigger pressed as exact or human hands press it, and walking up to a target round what is
// solid. They read the world and give only the player's inputs.

#include <optional>
#include <string>

#include "platform/Math.h"
#include "play/Autopilot.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioAutopilotHands.h"
#include "scenario/ScenarioRun.h"

namespace mb {

class Collider;
class FollowCamera;
class GameObject;
class Input;
class PlayerController;
class VehicleController;
class WeaponController;
class World;

inline constexpr float kCombatFrame = ScenarioRun::kFrameStep;  // the autopilot acts once a frame

bool partOf(const Collider& c, const GameObject& o);

// A way over the ground for `mover` to `target`, round what is solid (neither of them, nor what
// moves), for the pilot to follow; false when there is none.
bool planWay(ScenarioRun& run, Autopilot& pilot, const GameObject& mover, const GameObject& target, float clearance);

// Who fights: the form shown and what it fights with.
struct Fighter {
    GameObject* body = nullptr;          // the robot or the beast on foot, or the car form
    FollowCamera* camera = nullptr;      // the view of the form shown
    PlayerController* hands = nullptr;   // its weapons' trigger (none on the car)
    WeaponController* weapons = nullptr;
    VehicleController* car = nullptr;    // the car form, driving itself
    // The weapons shoot where the view's crosshair points (the robot); else where the body faces.
    bool aimsWithView() const;
};

// The form shown; none (with the reason) while the player drives a vehicle or changes form.
std::optional<Fighter> findFighter(World& world, std::string& why);

// How far the current weapon reaches: a hit-scan ray its range, a projectile its flight.
float reachOf(const WeaponController& weapons);
// Half the width of the target's solid collider across the ground (how close a bite or a bumper
// gets to its middle).
float girthOf(const GameObject& target);

// The trigger: held at once when exact; a person's finger goes down (and up) a reaction time
// after the crosshair came onto the target (or left it). Let go when it ends.
class Trigger {
public:
    Trigger(ScenarioRun& run, float reaction);
    ~Trigger();
    Trigger(const Trigger&) = delete;
    Trigger& operator=(const Trigger&) = delete;
    void want(bool on);
    void release();  // at once, whatever the hands

private:
    Input& input_;
    float reaction_;
    bool wanted_ = false, held_ = false;
    float since_ = 0.0f;
};

// The crosshair: the aim camera's view, raised as the weapons raise it.
struct Crosshair {
    Vec3 from, along;
};
Crosshair crosshairOf(const PlayerController& hands);

// Whether the ray's first solid hit (passing through the shooter) is part of the target.
bool rayMeets(World& world, Vec3 from, Vec3 along, float range, const GameObject& shooter, const GameObject& target);
// Whether a shot would meet nothing else first on its way to the target, from the weapon's muzzle
// and from the shooter's chest (a muzzle poking through a wall is no clear shot).
bool clearShot(World& world, const Fighter& f, const GameObject& target, Vec3 point, float range);

float viewYaw(const Fighter& f);
float sensitivityOf(const Fighter& f);
// Degrees a frame the view may turn while aiming: exact hands settle at once, a person's late ones
// gently, so as not to swing past.
float aimGain(const AutopilotControls& controls);

// Walking up to a target along a way round what is solid; when the walker gets stuck (against a
// wall it was pressed to), it steps back and looks for the way again, keeping a wider berth.
class Approach {
public:
    Approach(ScenarioRun& run, const Fighter& f, const AutopilotControls& controls);
    // The inputs of this frame's walk towards `goal`; false when there is no way (or no getting
    // unstuck).
    bool toward(const GameObject& goal, float radius, HandsInput& wanted);
    void stop() { walking_ = false; }
    StepOutcome failure(const std::string& what) const;

private:
    ScenarioRun& run_;
    const Fighter& f_;
    Autopilot pilot_;
    float clearance_, reaction_;
    bool walking_ = false, noWay_ = false;
    float replanIn_ = 0.0f, backing_ = 0.0f;
    int stuck_ = 0;
    Vec3 lastPos_;
    Axis2 lastMove_;
};

}  // namespace mb
