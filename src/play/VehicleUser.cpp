/*
 * Moves the player between walking and driving. On foot, `update` looks for a vehicle in reach at
 * short intervals and keeps the result for the prompt; a press of the vehicle action calls
 * `enter`, which hides the player and hands the camera and minimap to the vehicle. While
 * `vehicle_` is set, frames without a press pass the input on to it, and the next press calls
 * `exit`, which finds a free place beside the body and hands everything back.
 */
#include "play/VehicleUser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Input.h"
#include "platform/Minimap.h"
#include "platform/Physics.h"
#include "platform/Reflection.h"
#include "platform/Text.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/Cockpit.h"
#include "play/DriveInput.h"
#include "play/FollowCamera.h"
#include "play/PlayMessages.h"
#include "play/PlaySound.h"

namespace mb {

namespace {

constexpr float kPromptInterval = 0.1f;  // seconds between looks for a vehicle in reach

// Half the size of the vehicle's body: its box collider, else a car's.
Vec3 halfExtents(const GameObject& vehicle) {
    // The collider's size is local, so the world scale turns it into metres; the fallback below is
    // already in metres.
    if (const BoxCollider* box = vehicle.getComponent<BoxCollider>()) return scale(box->size, vehicle.transform().lossyScale()) * 0.5f;
    return {1.0f, 1.0f, 2.2f};
}

}  // namespace

float distanceToBody(const GameObject& vehicle, Vec3 point) {
    Vec3 h = halfExtents(vehicle);
    const Transform& t = vehicle.transform();
    Vec3 centre = t.position();
    if (const BoxCollider* box = vehicle.getComponent<BoxCollider>()) centre = t.transformPoint(box->center);
    // Just the rotation is undone, not the scale, because the half extents are in world metres
    // already.
    Vec3 local = t.rotation().inverse() * (point - centre);
    // Each axis counts what sticks out beyond the box. With half extents (1, 1, 2.2), a local
    // point (1.5, 0, 2) is 0.5 m away, and a point inside is at 0.
    Vec3 outside{std::max(std::fabs(local.x) - h.x, 0.0f), std::max(std::fabs(local.y) - h.y, 0.0f),
                 std::max(std::fabs(local.z) - h.z, 0.0f)};
    return outside.length();
}

VehicleController* VehicleUser::vehicle() const { return vehicle_.get(); }

VehicleController* VehicleUser::nearest(bool includeTaken) const {
    GameObject* p = player.get();
    if (!p || !p->activeInHierarchy()) return nullptr;
    VehicleController* best = nullptr;
    // Starting from `reach` makes one comparison serve as both range limit and search for the
    // closest; a vehicle exactly at `reach` still counts.
    float bestDistance = reach;
    world().findAll(vehicles_);
    for (VehicleController* v : vehicles_) {
        // Vehicles with another driver are passed over unless the caller asks for them, as
        // `update` does to choose its message.
        if (!includeTaken && v->hasDriver() && v->driver.get() != p) continue;
        float d = distanceToBody(v->gameObject(), p->transform().position());
        if (d <= bestDistance) {
            best = v;
            bestDistance = d;
        }
    }
    return best;
}

VehicleController* VehicleUser::vehicleInReach() const { return nearest(false); }

bool VehicleUser::promptShown() const {
    GameObject* o = prompt.get();
    return o && o->activeSelf();
}

void VehicleUser::updatePrompt(VehicleController* inReach) {
    GameObject* o = prompt.get();
    if (!o) return;
    bool show = (inReach || cockpitInReach_) && !driving();
    if (show)
        if (Text* t = promptText.get()) {
            std::string label = controlLabel(world().service<Input>(), Action::Vehicle);
            t->setText((label.empty() ? std::string("In/Out") : label) + " \u2014 get in");
        }
    if (o->activeSelf() != show) o->setActive(show);
}

bool VehicleUser::enter(VehicleController& v) {
    GameObject* p = player.get();
    // Refusing while already driving keeps the first vehicle from being left with its `driver`
    // still set.
    if (!p || driving()) return false;
    vehicle_ = &v;
    // Input state from an earlier ride must not carry over into this one.
    drive_ = {};
    v.driver = p;
    v.setInput(0.0f, 0.0f, 0.0f);
    p->setActive(false);
    enteredAt_ = v.transform().position();
    world().log().info("vehicle: the player gets into " + v.gameObject().name() + " at " + toString(enteredAt_));
    playSound(world(), "door", v.transform().position());
    if (FollowCamera* cam = camera.get()) {
        // Read before `follow` gets the driving values, so that `exit` can give the walking view
        // back.
        walkingDistance_ = cam->distance;
        walkingHeight_ = cam->height;
        cam->follow(&v.gameObject(), drivingDistance, drivingHeight);
    }
    if (Minimap* m = minimap.get()) m->setTarget(&v.transform());
    return true;
}

void VehicleUser::exit() {
    VehicleController* v = vehicle_.get();
    GameObject* p = player.get();
    // Cleared ahead of the check, so a vehicle that has vanished does not leave the player counted
    // as driving it.
    vehicle_.reset();
    if (!v || !p) return;
    v->setInput(0.0f, 1.0f, 0.0f);
    v->driver.reset();
    char moved[32];
    std::snprintf(moved, sizeof moved, "%.2f", distance(v->transform().position(), enteredAt_));
    world().log().info("vehicle: the player gets out of " + v->gameObject().name() + " at " +
                       toString(v->transform().position()) + ", " + moved + " m from where they got in");

    // Beside the driver's door first; then the other side, behind, ahead.
    const Transform& t = v->transform();
    Vec3 h = halfExtents(v->gameObject());
    // Half extents of (1, 1, 2.2) put the side places 1.9 m out and 0.88 m forward, and the end
    // places 3.2 m from the origin.
    const Vec3 sides[] = {{-(h.x + 0.9f), 0, h.z * 0.4f}, {h.x + 0.9f, 0, h.z * 0.4f}, {0, 0, -(h.z + 1.0f)},
                          {0, 0, h.z + 1.0f}};
    // Stays the choice when all four places are blocked, so the player still gets out.
    Vec3 spot = t.transformPoint(sides[0]);
    for (Vec3 side : sides) {
        Vec3 local = t.rotation() * side;
        Vec3 candidate = t.position() + local;
        bool blocked = false;
        // The sphere spans 0.55 to 1.45 m above the candidate, so level ground and low kerbs do
        // not block it. The vehicle's own colliders are left out, as they may reach into the
        // place.
        for (Collider* c : world().physics().overlapSphere(candidate + Vec3{0, 1.0f, 0}, 0.45f)) {
            if (&c->gameObject() != &v->gameObject() && !c->transform().isChildOf(t)) blocked = true;
        }
        if (!blocked) {
            spot = candidate;
            break;
        }
    }
    // Taking the yaw alone stands the player upright even when the vehicle is tilted.
    float yaw = std::atan2(t.forward().x, t.forward().z) * kRadToDeg;
    // On a tilted vehicle a place can lie below its origin: at 0.4 against 1.0, the player is put
    // at 1.0. The pose is set before activation, so the player does not reappear where they got
    // in.
    p->transform().setPositionAndRotation({spot.x, std::max(spot.y, t.position().y), spot.z}, Quat::euler(0.0f, yaw, 0.0f));
    p->setActive(true);
    playSound(world(), "door", t.position());
    if (FollowCamera* cam = camera.get()) cam->follow(p, walkingDistance_, walkingHeight_);
    if (Minimap* m = minimap.get()) m->setTarget(&p->transform());
}

void VehicleUser::update() {
    // While the game is paused, presses are ignored and no driving input is sent.
    if (world().time().timeScale() <= 0.0f) return;
    Input& input = world().service<Input>();
    VehicleController* v = vehicle_.get();
    bool pressed = input.pressed(Action::Vehicle);
    sinceLook_ += world().time().unscaledDeltaTime();
    // A press forces a new look, so the decision does not rest on a result up to 0.1 s old.
    if (pressed || sinceLook_ >= kPromptInterval) {
        inReach_ = v ? nullptr : vehicleInReach();
        cockpitInReach_ = !v && Cockpit::near(world(), *this);
        sinceLook_ = 0.0f;
    }
    VehicleController* inReach = v ? nullptr : inReach_.get();
    if (pressed) {
        if (v) {
            exit();
            // The kept result was emptied while driving, so the prompt needs a search from where
            // the player now stands.
            updatePrompt(vehicleInReach());
            return;
        }
        if (inReach) {
            enter(*inReach);
        } else if (cockpitInReach_) {
            // The aircraft's cockpit takes the player in on this press.
        } else if (GameObject* p = player.get(); p && p->activeInHierarchy()) {
            // Nothing free is in reach at this point, so a hit with taken vehicles included means
            // that someone else is driving it.
            if (PlayMessages* m = PlayMessages::in(world()))
                m->show(nearest(true) ? "Someone else is driving that one" : "No vehicle within reach: walk up to one", 2.0f);
        }
        updatePrompt(nullptr);
        return;
    }
    updatePrompt(inReach);
    if (!v) return;
    // Reached while driving, on frames without a press; `drive_` carries the input state from one
    // frame to the next.
    driveFromInput(*v, input, drive_, world().time().deltaTime());
}

void VehicleUser::reflect(TypeBuilder<VehicleUser>& t) {
    t.field("player", &VehicleUser::player)
        .field("camera", &VehicleUser::camera)
        .field("minimap", &VehicleUser::minimap)
        .field("reach", &VehicleUser::reach)
        .field("drivingDistance", &VehicleUser::drivingDistance)
        .field("drivingHeight", &VehicleUser::drivingHeight)
        .field("prompt", &VehicleUser::prompt)
        .field("promptText", &VehicleUser::promptText);
}

}  // namespace mb
