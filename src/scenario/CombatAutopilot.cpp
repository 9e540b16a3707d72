/*
 * Plays the player's side of a fight by choosing inputs one frame at a time. attackTarget sends a
 * spawner to attackWave, which calls attackOne for copy after copy, and sends other targets to
 * attackOne directly. attackOne looks up the fighter and picks shootAt, biteAt or ramInto by its
 * form. Those three share the loop in fight and supply only the decision for a single frame.
 * Controls are let go when a fight or an aim ends, so no input is left pressed for the next
 * scenario step.
 */
#include "scenario/CombatAutopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/DamageManager.h"
#include "combat/Spawner.h"
#include "kit/PlayerController.h"
#include "kit/ShotRay.h"
#include "kit/WeaponController.h"
#include "level/levelmanager.h"
#include "platform/Input.h"
#include "platform/Numbers.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/Autopilot.h"
#include "play/AutopilotCombat.h"
#include "scenario/CombatFighter.h"
#include "scenario/ScenarioRun.h"

namespace mb {
namespace {

constexpr float kAimLimit = 5.0f;      // seconds an aim may take
constexpr float kAttackLimit = 90.0f;  // seconds of game time one attack may take
// Tested only between copies: a fight begun at 239 s may still use its own 90 s, so a wave can
// last longer than this.
constexpr float kWaveLimit = 240.0f;   // ... a spawner's wave

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// Covers both ways a target can go: a Ref whose object was destroyed, and an object that is only
// switched off.
bool alive(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

StepOutcome gone(const std::string& what) { return StepOutcome::error(what + " is not there (destroyed or inactive)"); }

// Runs a fight a frame at a time until the target is gone: `frame` says what to press this frame
// (it returns an outcome when it cannot go on). The trigger and every control are let go at the end.
template <class Frame>
StepOutcome fight(ScenarioRun& run, const Fighter& f, const Ref<GameObject>& target, const std::string& what,
                  float limit, AutopilotControls& controls, Trigger* trigger, Frame frame) {
    // Every return of the loop passes through here, so that neither the trigger nor a stick stays
    // pressed after success, failure or timeout.
    auto end = [&](StepOutcome outcome) {
        if (trigger) trigger->release();
        controls.letGo();
        return outcome;
    };
    for (float t = 0; t < limit; t += kCombatFrame) {
        // The target is tested before the player, so if both fall in the same frame the attack
        // counts as done.
        if (!alive(target)) return end(StepOutcome::done());
        if (!f.body->activeInHierarchy()) return end(StepOutcome::error("the player fell before " + what + " was destroyed"));
        // Starts anew each frame: a control that `frame` does not set is not carried over from the
        // frame before.
        HandsInput wanted;
        if (std::optional<StepOutcome> stop = frame(*target.get(), wanted)) return end(*stop);
        controls.give(wanted);
        run.frames(1);
    }
    return end(StepOutcome::error(what + " was not destroyed in " + formatReal(limit) + " s"));
}

// The robot: walk up until the weapon reaches with nothing in the way, turn the view onto the
// target and fire while the crosshair lies on it.
StepOutcome shootAt(ScenarioRun& run, const Fighter& f, const Ref<GameObject>& target, const std::string& what,
                    float limit) {
    World& world = run.world();
    AutopilotControls controls(run);
    Trigger trigger(run, controls.reaction());
    Approach approach(run, f, controls);
    float blocked = 0.0f;
    return fight(run, f, target, what, limit, controls, &trigger,
                 [&](const GameObject& goal, HandsInput& wanted) -> std::optional<StepOutcome> {
                     const Vec3 point = aimPoint(goal);
                     // Stops short of the full reach so that small movements of the target do not
                     // put it out of range at once. A reach of 50 gives 40; a reach of 100 would
                     // give 80 and is cut to 60.
                     const float reach = std::min(reachOf(*f.weapons) * 0.8f, 60.0f);
                     const float d = distance(f.body->transform().position(), point);
                     // The rays are cast only when the target is near enough; beyond `reach` the
                     // shot counts as not clear without testing.
                     const bool clear = d <= reach && clearShot(world, f, goal, point, reach);
                     // Adds up the time without a clear shot, and one clear frame resets it.
                     // Something passing through the line for less than 0.6 s does not start the
                     // robot walking; it goes on aiming meanwhile.
                     blocked = clear ? 0.0f : blocked + kCombatFrame;
                     // Out of reach, or something in the way for a while: walk closer.
                     if (d > reach || blocked > 0.6f) {
                         if (!approach.toward(goal, 1.0f, wanted)) return approach.failure(what);
                         // The trigger is told false rather than skipped, because it counts its
                         // reaction time from these calls, one a frame.
                         trigger.want(false);
                         return std::nullopt;
                     }
                     approach.stop();
                     const Crosshair ch = crosshairOf(*f.hands);
                     wanted.look = aimLook(aimOff(ch.along, ch.from, point), sensitivityOf(f), aimGain(controls),
                                           controls.reaction());
                     // Fires on what the crosshair's ray meets now, not on the angle still to
                     // turn. The look chosen above has not been applied yet, so it has no part in
                     // this frame's decision.
                     trigger.want(rayMeets(world, ch.from, ch.along, f.hands->AimDistance, f.hands->gameObject(), goal));
                     return std::nullopt;
                 });
}

// The beast: walk up to the target, face it and bite.
StepOutcome biteAt(ScenarioRun& run, const Fighter& f, const Ref<GameObject>& target, const std::string& what,
                   float limit) {
    AutopilotControls controls(run);
    Trigger trigger(run, controls.reaction());
    Approach approach(run, f, controls);
    // The weapon's reach starts at the hands, while the distance below is measured from the body,
    // so the hands' forward offset is added.
    const float reach = reachOf(*f.weapons) + f.hands->transform().localPosition().z;
    return fight(run, f, target, what, limit, controls, &trigger,
                 [&](const GameObject& goal, HandsInput& wanted) -> std::optional<StepOutcome> {
                     const Vec3 point = aimPoint(goal);
                     const Vec3 at = f.body->transform().position();
                     // Measures along the ground to the target's side, not its middle. With a
                     // reach of 2 and a girth of 1 the beast stops walking once the middles are
                     // within 2.4, since 0.7 * 2 = 1.4.
                     if (flat(point - at).length() - girthOf(goal) > reach * 0.7f) {
                         if (!approach.toward(goal, 0.5f, wanted)) return approach.failure(what);
                         trigger.want(false);
                         return std::nullopt;
                     }
                     approach.stop();
                     // Lean into it: the beast turns to face it, and its bite goes where it faces.
                     wanted.move = faceStick(at, viewYaw(f), point, 0.3f);
                     // The angle is taken from the body's facing, not the view, and only the yaw
                     // counts: the beast may bite within 20 degrees to either side, whatever the
                     // height difference.
                     trigger.want(std::fabs(aimOff(f.body->transform().forward(), at, point).yaw) < 20.0f);
                     return std::nullopt;
                 });
}

// Whether the car's way straight to the target is free for its whole width: rays from its middle
// and from either side, at the target's height, meet the target or nothing before it.
bool laneClear(World& world, const GameObject& car, const GameObject& target, Vec3 point) {
    const Transform& t = car.transform();
    Vec3 along = flat(point - t.position());
    const float d = along.length();
    along = along.normalized();
    // Swapping x and z and negating one gives the horizontal direction at right angles to the way.
    // At 0.9 to each side the three rays cover a lane 1.8 wide.
    const Vec3 side = Vec3{along.z, 0.0f, -along.x} * 0.9f;
    for (const Vec3 offset : {Vec3{}, side, side * -1.0f}) {
        const Vec3 from = Vec3{t.position().x, point.y, t.position().z} + offset;
        const auto hit = firstHit(world.physics(), from, along, d + 4.0f, shooterBody(const_cast<GameObject*>(&car)));
        // Hits on the target itself do not block, nor do hits in the last metre before its middle
        // or beyond. With d = 20, a wall at 18 closes the lane and one at 19.5 does not.
        if (hit && hit->collider && !partOf(*hit->collider, target) && hit->distance < d - 1.0f) return false;
    }
    return true;
}

// The car: charge the target and ram it; back off for another run; again. While something stands
// between the bumper and the target, drive round it along a way first.
StepOutcome ramInto(ScenarioRun& run, const Fighter& f, const Ref<GameObject>& target, const std::string& what,
                    float limit) {
    AutopilotControls controls(run);
    const Transform& car = f.body->transform();
    enum class Phase { Charge, Back } phase = Phase::Charge;
    float inPhase = 0.0f, topSpeed = 0.0f, replanIn = 0.0f;
    Autopilot pilot;
    bool routed = false;
    return fight(run, f, target, what, limit, controls, nullptr,
                 [&](const GameObject& goal, HandsInput& wanted) -> std::optional<StepOutcome> {
                     const Vec3 point = aimPoint(goal);
                     // Distance from the car's middle to the target's side along the ground; it
                     // still includes the car's own front half, which the limits below have to
                     // allow for.
                     const float d = flat(point - car.position()).length() - girthOf(goal);
                     const float speed = f.car->speed();
                     inPhase += kCombatFrame;
                     const bool open = laneClear(run.world(), *f.body, goal, point);
                     // Only a charge is diverted. While backing off the car keeps reversing even
                     // if the lane is closed, and it looks for a way round once it charges again.
                     if (!open && phase == Phase::Charge) {
                         // The first blocked frame plans at once; after that the way is renewed
                         // every 3 s. The countdown runs only while a route is being followed,
                         // because || skips it otherwise.
                         if (!routed || (replanIn -= kCombatFrame) <= 0.0f) {
                             if (!planWay(run, pilot, *f.body, goal, 1.8f)) return StepOutcome::error("the autopilot finds no way to " + what);
                             routed = true;
                             replanIn = 3.0f;
                         }
                         const Autopilot::Drive drive = pilot.drive(car, speed, 10.0f, 3.0f, 60.0f, controls.reaction());
                         wanted.move = drive.move;
                         wanted.jump = drive.handbrake;
                         // Driving round is no part of the charge: without this reset the slow
                         // turns on the way could pass for an impact, or the time spent for being
                         // stuck.
                         inPhase = topSpeed = 0.0f;
                         return std::nullopt;
                     }
                     // The lane is open again, so the next obstruction plans afresh instead of
                     // following the old way.
                     routed = false;

                     if (phase == Phase::Charge) {
                         // The highest speed of this charge is the measure for an impact: at a top
                         // speed of 12, dropping below 6 within 3.5 of the target counts as
                         // struck. Requiring more than 4 keeps a slow start from counting.
                         topSpeed = std::max(topSpeed, speed);
                         // The bumper met it (the car stopped short), or it is going nowhere: back off.
                         const bool struck = d < 3.5f && topSpeed > 4.0f && speed < topSpeed * 0.5f;
                         if (struck || (inPhase > 6.0f && speed < 1.0f)) {
                             phase = Phase::Back;
                             inPhase = 0.0f;
                         }
                     } else if ((inPhase > 1.2f && d > 16.0f) || inPhase > 3.5f) {
                         phase = Phase::Charge;
                         inPhase = topSpeed = 0.0f;
                     }
                     // Uses the phase as just updated, so a switch between charging and backing
                     // acts in the same frame.
                     wanted.move = ramStick(car, point, phase == Phase::Back);
                     return std::nullopt;
                 });
}

// The fighter is looked up for each attack, so a form changed between two attacks is fought with
// correctly. The car is tested first because ramming needs no weapon; the other two forms need
// one, and an active aim camera tells the shooter from the biter.
StepOutcome attackOne(ScenarioRun& run, const Ref<GameObject>& target, const std::string& what, float limit) {
    std::string why;
    std::optional<Fighter> f = findFighter(run.world(), why);
    if (!f) return StepOutcome::error(why);
    if (!target.get()->getComponent<DamageManager>())
        return StepOutcome::error(what + " cannot be hurt (it has no DamageManager)");
    if (f->car) return ramInto(run, *f, target, what, limit);
    if (!f->weapons) return StepOutcome::error("the form shown carries no weapon");
    if (f->aimsWithView()) return shootAt(run, *f, target, what, limit);
    return biteAt(run, *f, target, what, limit);
}

// A spawner's wave: its copies, nearest first, until the level has no targets left.
StepOutcome attackWave(ScenarioRun& run, const Spawner& spawner, const std::string& what) {
    const GameObject* templ = spawner.Objectman.get();
    if (!templ) return StepOutcome::error(what + " spawns nothing (no Objectman)");
    // The copies are recognised by the template's tag alone, so another object with that tag would
    // be attacked too.
    const std::string tag = templ->tag();
    float spent = 0.0f;
    while (spent < kWaveLimit) {
        const levelmanager* lm = levelmanager::instance.get();
        // The level's counter decides when the wave is over, not the absence of copies, since more
        // may still be on their way.
        if (lm && lm->remaintargets <= 0) return StepOutcome::done();
        std::string why;
        std::optional<Fighter> f = findFighter(run.world(), why);
        if (!f) return StepOutcome::error(why);
        GameObject* nearest = nullptr;
        float best = 0.0f;
        for (GameObject* o : run.world().findAllWithTag(tag)) {
            const Rigidbody* rb = o->getComponent<Rigidbody>();
            // Wait till it has landed: one still falling is no mark yet.
            if (rb && !rb->isKinematic() && std::fabs(rb->velocity().y) > 1.0f) continue;
            float d = distance(o->transform().position(), f->body->transform().position());
            if (!nearest || d < best) nearest = o, best = d;
        }
        // Nothing has landed yet: one frame is run so the game can go on, and it counts towards
        // the wave's limit.
        if (!nearest) {
            run.frames(1);
            spent += kCombatFrame;
            continue;
        }
        // Frames are counted around the fight because attackOne does not report how long it took.
        const std::int64_t before = run.world().time().frameCount();
        StepOutcome one = attackOne(run, Ref<GameObject>(nearest), what + "'s " + printable(nearest->name()), kAttackLimit);
        // One copy that cannot be beaten ends the whole wave with that copy's own message.
        if (one.kind != StepOutcome::Kind::Done) return one;
        spent += static_cast<float>(run.world().time().frameCount() - before) * kCombatFrame;
    }
    return StepOutcome::error("the wave of " + what + " was not over in " + formatReal(kWaveLimit) + " s");
}

// ---- aiming alone ----

StepOutcome aimAt(ScenarioRun& run, const Ref<GameObject>& target, const std::string& what) {
    std::string why;
    std::optional<Fighter> f = findFighter(run.world(), why);
    if (!f) return StepOutcome::error(why);
    AutopilotControls controls(run);
    for (float t = 0; t < kAimLimit; t += kCombatFrame) {
        if (!alive(target)) {
            controls.letGo();
            return gone(what);
        }
        const GameObject& goal = *target.get();
        const Vec3 point = aimPoint(goal);
        HandsInput wanted;
        bool on = false;
        if (f->aimsWithView()) {
            const Crosshair ch = crosshairOf(*f->hands);
            const AimOff off = aimOff(ch.along, ch.from, point);
            // A small angle is not enough: the ray must also meet the target, so something
            // standing in the way keeps the aim from counting.
            on = std::fabs(off.yaw) < 1.0f && std::fabs(off.pitch) < 1.0f &&
                 rayMeets(run.world(), ch.from, ch.along, f->hands->AimDistance, f->hands->gameObject(), goal);
            wanted.look = aimLook(off, sensitivityOf(*f), aimGain(controls), controls.reaction());
        } else {
            const Transform& body = f->body->transform();
            const AimOff off = aimOff(body.forward(), body.position(), point);
            // The beast and the car aim by turning the body, so only the yaw is judged, with a
            // wider margin than the crosshair's.
            on = std::fabs(off.yaw) < 3.0f;
            if (f->car)
                wanted.move = {std::clamp(off.yaw / 30.0f, -1.0f, 1.0f), 0.3f};
            else
                wanted.move = faceStick(body.position(), viewYaw(*f), point, 0.15f);
        }
        // Tested before any input is given, so an aim that is already right succeeds without
        // running a frame.
        if (on) {
            controls.letGo();
            return StepOutcome::done();
        }
        controls.give(wanted);
        run.frames(1);
    }
    controls.letGo();
    return StepOutcome::error("the player could not bring the aim onto " + what + " in " + formatReal(kAimLimit) + " s");
}

}  // namespace

StepOutcome attackTarget(ScenarioRun& run, GameObject& target, const std::string& what) {
    // The spawner is tested before the activity check, so a spawner whose object is inactive still
    // has its wave fought.
    if (const Spawner* s = target.getComponent<Spawner>()) return attackWave(run, *s, what);
    if (!target.activeInHierarchy()) return gone(what);
    return attackOne(run, Ref<GameObject>(&target), what, kAttackLimit);
}

StepOutcome aimAtTarget(ScenarioRun& run, GameObject& target, const std::string& what) {
    return aimAt(run, Ref<GameObject>(&target), what);
}

StepOutcome switchToNextWeapon(ScenarioRun& run) {
    std::string why;
    std::optional<Fighter> f = findFighter(run.world(), why);
    if (!f) return StepOutcome::error(why);
    if (!f->weapons) return StepOutcome::error("the form shown carries no weapon to switch");
    const std::int32_t before = f->weapons->CurrentWeapon;
    run.world().service<Input>().tap(Action::SwitchWeapon);
    run.frames(2);
    // Success is judged by the weapon index after two frames. With a single weapon the index
    // cannot change, which gives the error below.
    if (f->weapons->CurrentWeapon == before)
        return StepOutcome::error("the switch-weapon button did not change the weapon (the form shown has one)");
    return StepOutcome::done();
}

}  // namespace mb
