/*
 * Applies a scenario's input, driver or placement to an object's components. Each call first finds
 * its component or checks its numbers and returns a message at the first failure, before anything
 * is written. A non-empty result therefore means the object was left as it was.
 */
#include "scenario/BodyControls.h"

#include <cmath>

#include "platform/CharacterMotor.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"

namespace mb {
namespace {

bool finite(float v) { return std::isfinite(v); }
bool finite(Vec3 v) { return finite(v.x) && finite(v.y) && finite(v.z); }

template <class T>
T* findOn(GameObject& o) {
    if (T* t = o.getComponent<T>()) return t;
    return o.getComponentInChildren<T>(true);
}

std::string lacks(const GameObject& o, const char* what) {
    return "\"" + o.name() + "\" has no " + what;
}

}  // namespace

std::string setVehicleInput(GameObject& vehicle, float throttle, float brake, float steer) {
    VehicleController* c = findOn<VehicleController>(vehicle);
    if (!c) return lacks(vehicle, "VehicleController");
    // NaN and infinity are refused here; the -1..1 and 0..1 ranges are not checked, so they are up
    // to the caller.
    if (!finite(throttle) || !finite(brake) || !finite(steer)) return "vehicle input must be numbers";
    c->setInput(throttle, brake, steer);
    return {};
}

std::string setVehicleDriver(GameObject& vehicle, GameObject* driver) {
    VehicleController* c = findOn<VehicleController>(vehicle);
    if (!c) return lacks(vehicle, "VehicleController");
    c->driver = driver;
    return {};
}

std::string setCharacterInput(GameObject& character, float forward, float right, float turn, bool jump) {
    CharacterMotor* m = findOn<CharacterMotor>(character);
    if (!m) return lacks(character, "CharacterMotor");
    if (!finite(forward) || !finite(right) || !finite(turn)) return "character input must be numbers";
    m->setInput(forward, right, turn);
    // A false `jump` makes no call at all, so it does not withdraw a jump asked for earlier.
    if (jump) m->jump();
    return {};
}

std::string placeBody(GameObject& object, Vec3 position, std::optional<Vec3> eulerDegrees) {
    if (!finite(position) || (eulerDegrees && !finite(*eulerDegrees))) return "a place must be numbers";
    object.transform().setPosition(position);
    if (eulerDegrees) object.transform().setRotation(Quat::euler(*eulerDegrees));
    // Only a Rigidbody on the object itself is stopped; unlike the controllers above, it is not
    // looked for among the children.
    if (Rigidbody* b = object.getComponent<Rigidbody>()) {
        b->setVelocity(Vec3::zero());
        b->setAngularVelocity(Vec3::zero());
    }
    return {};
}

}  // namespace mb
