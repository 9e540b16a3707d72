/*
 * Turns physics contacts into level failures. Both callbacks build a sentence naming what touched
 * the zone, then hand it to fail() with a reason; the sentence goes to the log and the reason to
 * the level manager. The trigger path filters by tag and driver, the collision path does not
 * filter.
 */
#include "objectives/failcall.h"

#include "level/FailReasons.h"
#include "level/levelmanager.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"
#include "platform/World.h"

namespace mb {
namespace {

// The vehicle the collider belongs to, if it is part of one.
VehicleController* vehicleOf(Collider& c) {
    // The controller is looked up on the body's own object, so a wheel or door collider resolves
    // to the vehicle as long as it shares that body.
    Rigidbody* body = c.attachedRigidbody();
    return body ? body->gameObject().getComponent<VehicleController>() : nullptr;
}

}  // namespace

void failcall::onTriggerEnter(Collider& other) {
    const std::string zone = " entered the failure zone \"" + gameObject().name() + "\"";
    if (other.gameObject().compareTag("Player")) {
        fail("\"" + other.gameObject().name() + "\"" + zone, reason);
        return;
    }
    VehicleController* vehicle = vehicleOf(other);
    if (!vehicle) return;
    GameObject& car = vehicle->gameObject();
    // A driver settles the case: with someone at the wheel the vehicle's own tag is not looked at,
    // so another driver's car passes through without failing the level.
    if (GameObject* driver = vehicle->driver.get()) {
        if (driver->compareTag("Player")) fail("\"" + driver->name() + "\" in \"" + car.name() + "\"" + zone, reason);
        return;
    }
    // The lower-case tag is a different one from "Player" above. This branch reports a fixed
    // reason instead of the configurable field.
    if (car.compareTag("player")) fail("the mission vehicle \"" + car.name() + "\"" + zone, failreason::kLostTheVehicle);
}

void failcall::onCollisionEnter(const Collision& collision) {
    GameObject* hit = collision.gameObject;
    if (!hit && collision.collider) hit = &collision.collider->gameObject();
    fail("\"" + (hit ? hit->name() : std::string("something")) + "\" hit the failure object \"" +
             gameObject().name() + "\"",
         reason);
}

// Logs before looking for the manager, so the cause is on record even when no manager takes the
// failure.
void failcall::fail(const std::string& cause, const std::string& why) {
    world().log().info(cause);
    levelmanager* manager = levelmanager::instance.get();
    if (!manager) {
        world().log().error("failcall on \"" + gameObject().name() + "\": no level manager to report the failure to");
        return;
    }
    manager->fail(why);
}

void failcall::reflect(TypeBuilder<failcall>& t) { t.field("reason", &failcall::reason); }

}  // namespace mb
