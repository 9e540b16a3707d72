/*
 * Turns each frame's input into flight controls and shots. update() steers first, so an aircraft
 * without a weapon controller still flies; then it switches weapon, hands over the aim point and
 * only after that fires. The aim has to be set again every frame, because the weapon controller
 * drops it in lateUpdate().
 */
#include "kit/PlayerController.h"

#include <algorithm>
#include <vector>

#include "kit/ShotRay.h"
#include "kit/WeaponController.h"
#include "platform/FlightController.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace mb {

void PlayerController::update() {
    if (!Active || world().time().timeScale() <= 0.0f) return;  // no shots on a paused game
    Input& input = world().service<Input>();
    fly();
    WeaponController* weapons = gameObject().getComponent<WeaponController>();
    if (!weapons) return;
    if (input.pressed(Action::SwitchWeapon)) weapons->SwitchWeapon();
    if (GameObject* cam = AimCamera.get(); cam && cam->activeInHierarchy()) {
        const Vec3 from = cam->transform().position();
        // The raise is multiplied on the right, so it tilts about the camera's own axis whichever
        // way the camera faces.
        const Vec3 along = (cam->transform().rotation() * Quat::euler(-AimRaise, 0.0f, 0.0f)) * Vec3::forward();
        const auto hit = firstHit(world().physics(), from, along, AimDistance, shooterBody(&gameObject()));
        const Vec3 point = hit ? hit->point : from + along * AimDistance;
        weapons->aimAt(point);
        // Hand-held weapons point where they shoot; an aircraft's guns stay on its nose.
        if (!gameObject().getComponent<FlightController>()) transform().lookAt(point);
    }
    if (input.held(Action::Fire) || input.pressed(Action::Fire)) weapons->LaunchWeapon();
}

void PlayerController::fly() {
    FlightController* flight = gameObject().getComponent<FlightController>();
    if (!flight || !flight->isActiveAndEnabled()) return;
    const Input& input = world().service<Input>();
    const float dt = world().time().deltaTime();
    // The move axis shifts the throttle rather than setting it: held at 1, it takes the throttle
    // from 0.5 to 1 in half a second, and on release the throttle stays where it is.
    throttle_ = std::clamp(throttle_ + input.move().y * dt, 0.0f, 1.0f);
    const Axis2 look = input.look();
    flight->setInputs(throttle_, look.y * LookPitch, input.move().x, look.x * LookYaw);
}

PlayerController* PlayerController::flying(World& world) {
    static std::vector<PlayerController*> found;  // kept between looks: a look allocates nothing
    world.findAll(found);
    for (PlayerController* p : found) {
        const FlightController* flight = p->gameObject().getComponent<FlightController>();
        // Both switches count: a controller that is on beside a flight controller that is off is
        // passed over.
        if (p->enabled() && flight && flight->enabled()) return p;
    }
    return nullptr;
}

void PlayerController::reflect(TypeBuilder<PlayerController>& t) {
    t.field("Active", &PlayerController::Active)
        .field("AimCamera", &PlayerController::AimCamera)
        .field("AimDistance", &PlayerController::AimDistance)
        .field("AimRaise", &PlayerController::AimRaise)
        .field("LookPitch", &PlayerController::LookPitch)
        .field("LookYaw", &PlayerController::LookYaw);
}

}  // namespace mb
