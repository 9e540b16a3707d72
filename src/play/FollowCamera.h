#pragma once
// The player's camera: orbits the object it follows at a fixed distance, turned by the look axis
// (the mouse, the right stick or a touch drag), looking at a point `height` above the object.
//
// On foot it turns only with the look axis: the walker goes where the view points (PlayerWalker),
// so a camera that swung round behind a turning walker would walk it in a circle. Following a
// vehicle it swings round behind the vehicle's heading once the vehicle has moved (faster than
// `movingSpeed`) for `vehicleRecenterDelay` seconds without look input, and looks ahead into turns
// by `lookAhead` seconds of the vehicle's turn rate (at most `maxLookAhead` degrees).
//
// It never goes lower than `shoulder` above the object's feet (looking up stops there). A sphere
// of `radius` swept from the focus towards the camera pulls it in before anything solid, except
// the object it follows and thin things (posts, poles, trunks: narrower than `thinWidth`), which
// are faded instead while they stand between the camera and the object or close to the camera.
//
// Following an aircraft in flight (its flight controller on) it is a chase view: the look axis
// flies the aircraft, and the view swings round behind it and takes up part of its climb.
//
// A camera that takes over from another (a form change: the robot's, the transition's, the
// beast's) keeps the view's heading and pitch, so the picture carries on where it was.
// The look axis's sensitivity and invert-Y are settings of the input map (assets/input.json).

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "play/ThinFade.h"

namespace mb {

class FollowCamera : public Component {
public:
    Ref<GameObject> target;
    float distance = 7.0f;
    float height = 1.6f;
    float pitch = 18.0f;         // degrees down from level
    float minPitch = -10.0f;
    float maxPitch = 60.0f;
    float shoulder = 1.4f;       // metres above the followed object's feet the camera stays
    float radius = 0.5f;         // of the sphere that keeps the camera off solid things (the near
                                 // plane's corners lie within it)
    float thinWidth = 0.7f;      // metres: narrower things are faded, not avoided
    float sensitivity = 1.0f;    // times the look axis (degrees)
    float sharpness = 10.0f;     // how quickly the focus catches up with jolts up and down, per second
    float recenterSpeed = 120.0f;  // degrees per second
    float movingSpeed = 0.5f;      // metres per second; slower, the object counts as standing
    float vehicleRecenterDelay = 0.6f;
    float lookAhead = 0.3f;        // seconds of the vehicle's turn rate
    float maxLookAhead = 20.0f;    // degrees
    float chasePitch = 10.0f;      // degrees down behind an aircraft in level flight
    float chaseSharpness = 4.0f;   // how quickly the view swings behind an aircraft, per second

    // Follows another object from now on (getting into a vehicle), at its own distance and height.
    void follow(GameObject* object, float newDistance, float newHeight);
    float yaw() const { return yaw_; }
    // The camera's heading as a rotation about the up axis (for moving relative to the view).
    Quat heading() const { return Quat::euler(0.0f, yaw_, 0.0f); }
    // The lowest pitch the camera may take at its distance and height without dropping below
    // the shoulders.
    float lowestPitch() const;
    const ThinFade& fade() const { return fade_; }

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void lateUpdate() override;
    static void reflect(TypeBuilder<FollowCamera>& t);

private:
    void place(float dt);
    bool solidInTheWay(const Collider& c) const;
    void chase(const Transform& aircraft, float dt);

    float yaw_ = 0.0f;
    bool headed_ = false;        // the heading came from the camera before this one
    float idle_ = 0.0f;
    float lead_ = 0.0f;          // degrees of look-ahead now
    float lastHeading_ = 0.0f;
    Vec3 lastPosition_;
    bool tracked_ = false;       // lastHeading_ and lastPosition_ are the target's
    Vec3 focus_;
    bool placed_ = false;
    ThinFade fade_;
    std::vector<RaycastHit> hits_;  // the sweep's, kept between frames
};

}  // namespace mb
