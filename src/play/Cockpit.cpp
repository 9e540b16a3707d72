/*
 * Lets the player board an aircraft and finds which one is in reach or occupied. Each Cockpit
 * watches the vehicle action in its own update; board checks inReach, then hides the player,
 * switches the aircraft's controllers on and hands camera and minimap over. The aircraft boarded
 * last is shared by all cockpits through one static handle, which occupied reads.
 */
#include "play/Cockpit.h"

#include <vector>

#include "kit/PlayerController.h"
#include "platform/FlightController.h"
#include "platform/Input.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/World.h"
#include "play/FollowCamera.h"
#include "play/PlayMessages.h"
#include "play/PlaySound.h"
#include "play/VehicleUser.h"

namespace mb {

bool Cockpit::inReach(const VehicleUser& user) const {
    const GameObject* p = user.player.get();
    // Once flown_ is set, this aircraft cannot be boarded again.
    if (flown_ || !p || !p->activeInHierarchy() || user.driving() || !isActiveAndEnabled()) return false;
    return distanceToBody(gameObject(), p->transform().position()) <= reach;
}

namespace {
// The scene's cockpits at the last look, kept between looks: a look allocates nothing.
std::vector<Cockpit*>& cockpits(World& world) {
    static std::vector<Cockpit*> found;
    world.findAll(found);
    return found;
}
}  // namespace

Cockpit* Cockpit::near(World& world, const VehicleUser& user) {
    for (Cockpit* c : cockpits(world))
        if (c->inReach(user)) return c;
    return nullptr;
}

Ref<Cockpit>& Cockpit::boarded() {
    static Ref<Cockpit> last;  // a handle: a scene load that destroys it leaves it absent
    return last;
}

Cockpit* Cockpit::occupied(World&) {
    // The handle alone is not enough: the aircraft may be gone, which gives null here.
    Cockpit* c = boarded().get();
    return c && c->flown_ ? c : nullptr;
}

bool Cockpit::board() {
    VehicleUser* user = world().findFirst<VehicleUser>();
    // All checks come before the first change, so a false return leaves player and aircraft as
    // they were.
    if (!user || !inReach(*user)) return false;
    GameObject* p = user->player.get();
    flown_ = true;
    boarded() = this;
    // With the player inactive, inReach fails for every other cockpit, so one press cannot board
    // two aircraft that stand close together.
    p->setActive(false);
    if (FlightController* flight = gameObject().getComponent<FlightController>()) flight->setEnabled(true);
    if (PlayerController* pilot = gameObject().getComponent<PlayerController>()) pilot->setEnabled(true);
    world().log().info("aircraft: the player gets into " + gameObject().name() + " at " +
                       toString(transform().position()));
    playSound(world(), "door", transform().position());
    if (FollowCamera* cam = user->camera.get()) cam->follow(&gameObject(), cameraDistance, cameraHeight);
    if (Minimap* m = user->minimap.get()) m->setTarget(&transform());
    return true;
}

void Cockpit::update() {
    if (world().time().timeScale() <= 0.0f) return;
    if (!world().service<Input>().pressed(Action::Vehicle)) return;
    if (!flown_) {
        board();
        return;
    }
    // The message is for an aircraft under flight control; once that controller is off, the key
    // does nothing here.
    const FlightController* flight = gameObject().getComponent<FlightController>();
    if (flight && flight->enabled())
        if (PlayMessages* m = PlayMessages::in(world())) m->show("No getting out in the air: land in the marked zone", 2.0f);
}

void Cockpit::reflect(TypeBuilder<Cockpit>& t) {
    t.field("reach", &Cockpit::reach)
        .field("cameraDistance", &Cockpit::cameraDistance)
        .field("cameraHeight", &Cockpit::cameraHeight);
}

}  // namespace mb
