#pragma once
// The player's camera: orbits the object it follows at a distance, turned by the look axis (the
// mouse, the right stick or a touch drag), looking at a point `height` above the object. Without
// look input for `recenterDelay` seconds it swings round behind the object's heading. A solid
// collider between the object and the camera pulls the camera in.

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
    Vec3 focus_;
    bool placed_ = false;
};

}  // namespace mb
