/*
 * Finds the player's form in the world and supplies the measuring, walking and trigger parts that
 * a fight is built from. findFighter gathers body, hands, weapons, car and camera; the other
 * helpers read them, so its result must come first. Trigger and Approach carry state from frame to
 * frame and count time in kCombatFrame, so they expect at most one call per frame run. Walking
 * goes through planWay, which hands a ground path to the pilot.
 */
#include "scenario/CombatFighter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/PlayerController.h"
#include "kit/Projectile.h"
#include "kit/ShotRay.h"
#include "kit/WeaponController.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/AutopilotPath.h"
#include "play/CarFormDriver.h"
#include "play/FollowCamera.h"
#include "play/PlayerWalker.h"
#include "play/VehicleUser.h"
#include "scenario/ScenarioRun.h"

namespace mb {
namespace {

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

bool planWay(ScenarioRun& run, Autopilot& pilot, const GameObject& mover, const GameObject& target, float clearance) {
    PathQuery q;
    q.from = mover.transform().position();
    q.to = target.transform().position();
    q.clearance = clearance;
    // Colliders of the mover and the target would block both ends of the path, and bodies that
    // physics can push may have moved by the time they are reached. Fixed and kinematic ones
    // remain obstacles.
    q.ignore = [&mover, &target](const Collider& c) {
        if (partOf(c, mover) || partOf(c, target)) return true;
        const Rigidbody* rb = c.attachedRigidbody();
        return rb && !rb->isKinematic();
    };
    std::vector<Vec3> path = findGroundPath(run.world().physics(), q);
    // On failure the pilot is not touched and keeps whatever path it had.
    if (path.empty()) return false;
    pilot.follow(std::move(path));
    return true;
}

bool partOf(const Collider& c, const GameObject& o) {
    return &c.gameObject() == &o || c.transform().isChildOf(o.transform());
}

bool Fighter::aimsWithView() const {
    return hands && hands->AimCamera && hands->AimCamera->activeInHierarchy();
}

// Looks for a walking form first and for the car form only when there is none. Success promises a
// body; hands, weapons, car and camera may be null, so callers have to test those they need.
std::optional<Fighter> findFighter(World& world, std::string& why) {
    for (VehicleUser* user : world.findAll<VehicleUser>())
        if (user->driving()) {
            why = "the player is at the wheel of a vehicle: get out first (exit)";
            return std::nullopt;
        }
    Fighter f;
    for (PlayerWalker* w : world.findAll<PlayerWalker>()) {
        f.body = &w->gameObject();
        f.camera = w->camera.get();
        break;
    }
    if (!f.body)
        for (CarFormDriver* form : world.findAll<CarFormDriver>()) {
            f.body = &form->gameObject();
            f.car = f.body->getComponent<VehicleController>();
            break;
        }
    if (!f.body) {
        why = "no player form is shown (none walks or drives itself: a form change under way?)";
        return std::nullopt;
    }
    // Other controllers may exist in the world, so only one at or below the body found above is
    // taken.
    for (PlayerController* p : world.findAll<PlayerController>())
        if (p->transform().isChildOf(f.body->transform())) {
            f.hands = p;
            f.weapons = p->gameObject().getComponent<WeaponController>();
            break;
        }
    if (f.car && !f.camera)
        for (FollowCamera* c : world.findAll<FollowCamera>())
            if (c->target.get() == f.body) f.camera = c;
    return f;
}

float reachOf(const WeaponController& weapons) {
    const WeaponLauncher* l = weapons.currentLauncher();
    if (!l) return 0.0f;
    // A launcher with a projectile reaches as far as it flies in its lifetime: speed 40 for 1.5 s
    // gives 60. Without one, the launcher's Range applies.
    if (const GameObject* m = l->Missile.get())
        if (const Projectile* p = m->getComponent<Projectile>()) return l->Speed * p->LifeTime;
    return l->Range;
}

// Half the widest solid box on the target or below it, and at least 0.5. A box of size 2 scaled by
// 3 gives 3. Turning and offset of the boxes are not taken into account.
float girthOf(const GameObject& target) {
    float r = 0.5f;
    std::vector<const Transform*> todo{&target.transform()};
    while (!todo.empty()) {
        const Transform* t = todo.back();
        todo.pop_back();
        for (const BoxCollider* b : t->gameObject().getComponents<BoxCollider>()) {
            if (b->isTrigger) continue;
            Vec3 s = t->lossyScale();
            r = std::max(r, 0.5f * std::max(std::fabs(b->size.x * s.x), std::fabs(b->size.z * s.z)));
        }
        for (const Transform* c : t->children()) todo.push_back(c);
    }
    return r;
}

Trigger::Trigger(ScenarioRun& run, float reaction) : input_(run.world().service<Input>()), reaction_(reaction) {}

Trigger::~Trigger() { input_.release(Action::Fire); }

void Trigger::want(bool on) {
    // A change of mind restarts the count, so a wish that flickers faster than the reaction time
    // never reaches the button.
    since_ = on == wanted_ ? since_ + kCombatFrame : 0.0f;
    wanted_ = on;
    // The half frame absorbs rounding in the sum. A reaction of three frames takes effect on the
    // fourth call with the same wish, and a reaction of 0 on the first.
    if (since_ + kCombatFrame * 0.5f >= reaction_) held_ = on;
    if (held_)
        input_.press(Action::Fire);
    else
        input_.release(Action::Fire);
}

// Lets go at once, without the reaction delay that want(false) would have.
void Trigger::release() {
    wanted_ = held_ = false;
    since_ = 0.0f;
    input_.release(Action::Fire);
}

// Needs hands.AimCamera to be set; the callers make sure of it through aimsWithView.
Crosshair crosshairOf(const PlayerController& hands) {
    const Transform& cam = hands.AimCamera->transform();
    return {cam.position(), (cam.rotation() * Quat::euler(-hands.AimRaise, 0.0f, 0.0f)) * Vec3::forward()};
}

bool rayMeets(World& world, Vec3 from, Vec3 along, float range, const GameObject& shooter, const GameObject& target) {
    const auto hit = firstHit(world.physics(), from, along, range, shooterBody(const_cast<GameObject*>(&shooter)));
    return hit && hit->collider && partOf(*hit->collider, target);
}

bool clearShot(World& world, const Fighter& f, const GameObject& target, Vec3 point, float range) {
    const Vec3 muzzle = f.hands->transform().position();
    // A point above the body's middle at the muzzle's height. The muzzle may stick through a thin
    // wall and see the target from there, so the ray from the body has to get through as well.
    const Vec3 chest = f.body->transform().position() + Vec3{0.0f, muzzle.y - f.body->transform().position().y, 0.0f};
    return rayMeets(world, chest, (point - chest).normalized(), range, f.hands->gameObject(), target) &&
           rayMeets(world, muzzle, (point - muzzle).normalized(), range, f.hands->gameObject(), target);
}

float viewYaw(const Fighter& f) { return f.camera ? f.camera->yaw() : f.body->transform().eulerAngles().y; }

float sensitivityOf(const Fighter& f) { return f.camera ? f.camera->sensitivity : 1.0f; }

float aimGain(const AutopilotControls& controls) { return controls.human() ? 4.0f : 12.0f; }

Approach::Approach(ScenarioRun& run, const Fighter& f, const AutopilotControls& controls)
    : run_(run), f_(f), clearance_(controls.human() ? 1.1f : 0.6f), reaction_(controls.reaction()) {}

// Sets this frame's walking input and plans a new way every 2 s. False means giving up, and
// failure() then tells why.
bool Approach::toward(const GameObject& goal, float radius, HandsInput& wanted) {
    const Vec3 at = f_.body->transform().position();
    if (backing_ > 0.0f) {
        backing_ -= kCombatFrame;
        // Retraces the last stick direction for a short while to come free of whatever held the
        // body.
        wanted.move = {-lastMove_.x, -lastMove_.y};
        return true;
    }
    if (!walking_ || (replanIn_ -= kCombatFrame) <= 0.0f) {
        // Less than 0.3 of ground covered since the last plan counts as stuck. Each time, the next
        // path keeps 0.2 more clearance and a 0.4 s step back follows from the next call on; once
        // the count passes 4 it gives up.
        if (walking_ && distance(flat(at), flat(lastPos_)) < 0.3f) {
            if (++stuck_ > 4) return false;
            clearance_ += 0.2f;
            backing_ = 0.4f;
        }
        if (!planWay(run_, pilot_, *f_.body, goal, clearance_)) {
            // Remembered so that failure() can tell a missing way from a body that is stuck.
            noWay_ = true;
            return false;
        }
        walking_ = true;
        replanIn_ = 2.0f;
        lastPos_ = at;
    }
    Autopilot::Walk w = pilot_.walk(at, viewYaw(f_), radius, reaction_);
    wanted.move = lastMove_ = w.move;
    wanted.look = w.look;
    wanted.run = w.run;
    return true;
}

StepOutcome Approach::failure(const std::string& what) const {
    return StepOutcome::error(noWay_ ? "the autopilot finds no way to " + what : "the player is stuck on the way to " + what);
}

}  // namespace mb
