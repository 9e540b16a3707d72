#pragma once
// The player's camera: orbits the object it follows at a distance, turned by the look axis (the
// mouse, the right stick or a touch drag), looking at a point `height` above the object. It stays
// where the player turned it while the object stands; once the object has moved (faster than
// `movingSpeed`) for `recenterDelay` seconds without look input, it swings round behind the
// object's heading. Following a vehicle it swings back sooner (`vehicleRecenterDelay`) and
// looks ahead into turns by `lookAhead` seconds of the vehicle's turn rate (at most
// `maxLookAhead` degrees). A solid collider between the object and the camera pulls it in.
// The look axis's sensitivity and invert-Y are settings of the input map (assets/input.json).

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class FollowCamera : public Component {
public:
    Ref<GameObject> target;
    float distance = 7.0f;
    float height = 1.6f;
    float pitch = 18.0f;         // degrees down from level
    float minPitch = -10.0f;
    float maxPitch = 70.0f;
    float sensitivity = 1.0f;    // times the look axis (degrees)
    float sharpness = 10.0f;     // how quickly the camera catches up, per second
    float recenterDelay = 2.5f;  // seconds; 0 never swings back
    float recenterSpeed = 120.0f;  // degrees per second
    float movingSpeed = 0.5f;      // metres per second; slower, the object counts as standing
    float vehicleRecenterDelay = 0.6f;
    float lookAhead = 0.3f;        // seconds of the vehicle's turn rate
    float maxLookAhead = 20.0f;    // degrees

    // Follows another object from now on (getting into a vehicle), at its own distance and height.
    void follow(GameObject* object, float newDistance, float newHeight);
    float yaw() const { return yaw_; }
    // The camera's heading as a rotation about the up axis (for moving relative to the view).
    Quat heading() const { return Quat::euler(0.0f, yaw_, 0.0f); }

    void start() override;
    void lateUpdate() override;
    static void reflect(TypeBuilder<FollowCamera>& t);

private:
    void place(float dt);

    float yaw_ = 0.0f;
    float idle_ = 0.0f;
    float lead_ = 0.0f;          // degrees of look-ahead now
    float lastHeading_ = 0.0f;
    Vec3 lastPosition_;
    bool tracked_ = false;       // lastHeading_ and lastPosition_ are the target's
    Vec3 focus_;
    bool placed_ = false;
};

}  // namespace mb
