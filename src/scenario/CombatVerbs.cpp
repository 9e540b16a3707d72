#include "scenario/CombatVerbs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "combat/DamageManager.h"
#include "combat/Spawner.h"
#include "kit/PlayerController.h"
#include "kit/Projectile.h"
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
#include "play/AutopilotPath.h"
#include "play/CarFormDriver.h"
#include "play/FollowCamera.h"
#include "play/PlayerWalker.h"
#include "play/VehicleUser.h"
#include "scenario/ScenarioAutopilotHands.h"
#include "scenario/ScenarioRun.h"

namespace mb {
namespace {

using Words = std::vector<ScenarioWord>;

constexpr float kAimLimit = 5.0f;      // seconds an aim may take
constexpr float kAttackLimit = 90.0f;  // seconds of game time one attack may take
constexpr float kWaveLimit = 240.0f;   // ... a spawner's wave
constexpr float kFrame = ScenarioRun::kFrameStep;

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

bool partOf(const Collider& c, const GameObject& o) {
    return &c.gameObject() == &o || c.transform().isChildOf(o.transform());
}

bool alive(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// Who fights: the form shown and what it fights with.
struct Fighter {
    GameObject* body = nullptr;          // the robot or the beast on foot, or the car form
    FollowCamera* camera = nullptr;      // the view of the form shown
    PlayerController* hands = nullptr;   // its weapons' trigger (none on the car)
    WeaponController* weapons = nullptr;
    VehicleController* car = nullptr;    // the car form, driving itself
    bool aimsWithView() const { return hands && hands->AimCamera && hands->AimCamera->activeInHierarchy(); }
};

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

// How far the current weapon reaches: a hit-scan ray its range, a projectile its flight.
float reachOf(const WeaponController& weapons) {
    const WeaponLauncher* l = weapons.currentLauncher();
    if (!l) return 0.0f;
    if (const GameObject* m = l->Missile.get())
        if (const Projectile* p = m->getComponent<Projectile>()) return l->Speed * p->LifeTime;
    return l->Range;
}

// Half the width of the target's solid collider across the ground (how close a bite or a bumper
// gets to its middle).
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

// The trigger: held at once when exact; a person's finger goes down (and up) a reaction time
// after the crosshair came onto the target (or left it).
class Trigger {
public:
    Trigger(ScenarioRun& run, float reaction) : input_(run.world().service<Input>()), reaction_(reaction) {}
    ~Trigger() { input_.release(Action::Fire); }
    void want(bool on) {
        since_ = on == wanted_ ? since_ + kFrame : 0.0f;
        wanted_ = on;
        if (since_ + kFrame * 0.5f >= reaction_) held_ = on;
        if (held_)
            input_.press(Action::Fire);
        else
            input_.release(Action::Fire);
    }

private:
    Input& input_;
    float reaction_;
    bool wanted_ = false, held_ = false;
    float since_ = 0.0f;
};

// The crosshair: where the aim camera's view (raised as the weapons raise it) meets something.
struct Crosshair {
    Vec3 from, along;
};
Crosshair crosshairOf(const PlayerController& hands) {
    const Transform& cam = hands.AimCamera->transform();
    return {cam.position(), (cam.rotation() * Quat::euler(-hands.AimRaise, 0.0f, 0.0f)) * Vec3::forward()};
}

bool rayMeets(World& world, Vec3 from, Vec3 along, float range, const GameObject& shooter, const GameObject& target) {
    const auto hit = firstHit(world.physics(), from, along, range, shooterBody(const_cast<GameObject*>(&shooter)));
    return hit && hit->collider && partOf(*hit->collider, target);
}

// What a shot would meet on its way to the target: nothing else first, from the weapon's muzzle
// and from the shooter's chest (a muzzle poking through a wall is no clear shot).
bool clearShot(World& world, const Fighter& f, const GameObject& target, Vec3 point, float range) {
    const Vec3 muzzle = f.hands->transform().position();
    const Vec3 chest = f.body->transform().position() + Vec3{0.0f, muzzle.y - f.body->transform().position().y, 0.0f};
    return rayMeets(world, chest, (point - chest).normalized(), range, f.hands->gameObject(), target) &&
           rayMeets(world, muzzle, (point - muzzle).normalized(), range, f.hands->gameObject(), target);
}

StepOutcome gone(const std::string& what) { return StepOutcome::error(what + " is not there (destroyed or inactive)"); }

// ---- walking up to a target ----

// A way for the walker to the target, planned round what is solid (the target itself not).
bool planWalk(ScenarioRun& run, Autopilot& pilot, const Fighter& f, const GameObject& target, float clearance) {
    PathQuery q;
    q.from = f.body->transform().position();
    q.to = target.transform().position();
    q.clearance = clearance;
    const GameObject* body = f.body;
    q.ignore = [body, &target](const Collider& c) {
        if (partOf(c, *body) || partOf(c, target)) return true;
        const Rigidbody* rb = c.attachedRigidbody();
        return rb && !rb->isKinematic();
    };
    std::vector<Vec3> path = findGroundPath(run.world().physics(), q);
    if (path.empty()) return false;
    pilot.follow(std::move(path));
    return true;
}

float viewYaw(const Fighter& f) {
    return f.camera ? f.camera->yaw() : f.body->transform().eulerAngles().y;
}

float sensitivityOf(const Fighter& f) { return f.camera ? f.camera->sensitivity : 1.0f; }

// Degrees a frame the view may turn while aiming: exact hands settle at once, a person's late ones
// gently, so as not to swing past.
float aimGain(const AutopilotControls& controls) { return controls.human() ? 4.0f : 12.0f; }

// Walking up to a target along a way round what is solid; when the walker gets stuck (against a
// wall it was pressed to), it steps back and looks for the way again, keeping a wider berth.
class Approach {
public:
    Approach(ScenarioRun& run, const Fighter& f, const AutopilotControls& controls)
        : run_(run), f_(f), clearance_(controls.human() ? 1.1f : 0.6f), reaction_(controls.reaction()) {}

    // The inputs of this frame's walk towards `goal`; false when there is no way (or no getting
    // unstuck).
    bool toward(const GameObject& goal, float radius, HandsInput& wanted) {
        const Vec3 at = f_.body->transform().position();
        if (backing_ > 0.0f) {
            backing_ -= kFrame;
            wanted.move = {-lastMove_.x, -lastMove_.y};
            return true;
        }
        if (!walking_ || (replanIn_ -= kFrame) <= 0.0f) {
            if (walking_ && distance(flat(at), flat(lastPos_)) < 0.3f) {
                if (++stuck_ > 4) return false;
                clearance_ += 0.2f;
                backing_ = 0.4f;
            }
            if (!planWalk(run_, pilot_, f_, goal, clearance_)) {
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
    void stop() { walking_ = false; }
    StepOutcome failure(const std::string& what) const {
        return StepOutcome::error(noWay_ ? "the autopilot finds no way to " + what
                                         : "the player is stuck on the way to " + what);
    }

private:
    ScenarioRun& run_;
    const Fighter& f_;
    Autopilot pilot_;
    float clearance_, reaction_;
    bool walking_ = false, noWay_ = false;
    float replanIn_ = 0.0f, backing_ = 0.0f;
    int stuck_ = 0;
    Vec3 lastPos_;
    Axis2 lastMove_;
};

// ---- the robot: the view onto the target, fire while the crosshair is on it ----

StepOutcome shootAt(ScenarioRun& run, const Fighter& f, const Ref<GameObject>& target, const std::string& what,
                    float limit) {
    World& world = run.world();
    AutopilotControls controls(run);
    Trigger trigger(run, controls.reaction());
    Approach approach(run, f, controls);
    float blocked = 0.0f;
    for (float t = 0; t < limit; t += kFrame) {
        if (!alive(target)) {
            trigger.want(false);
            controls.letGo();
            return StepOutcome::done();
        }
        if (!f.body->activeInHierarchy()) {
            trigger.want(false);
            controls.letGo();
            return StepOutcome::error("the player fell before " + what + " was destroyed");
        }
        const GameObject& goal = *target.get();
        const Vec3 point = aimPoint(goal);
        const Vec3 at = f.body->transform().position();
        const float reach = std::min(reachOf(*f.weapons) * 0.8f, 60.0f);
        const float d = distance(at, point);
        const Crosshair ch = crosshairOf(*f.hands);
        const bool clear = d <= reach && clearShot(world, f, goal, point, reach);
        blocked = clear ? 0.0f : blocked + kFrame;
        HandsInput wanted;
        // Out of reach, or something in the way for a while: walk closer.
        if (d > reach || blocked > 0.6f) {
            if (!approach.toward(goal, 1.0f, wanted)) return approach.failure(what);
            trigger.want(false);
        } else {
            approach.stop();
            wanted.look = aimLook(aimOff(ch.along, ch.from, point), sensitivityOf(f), aimGain(controls), controls.reaction());
            trigger.want(rayMeets(world, ch.from, ch.along, f.hands->AimDistance, f.hands->gameObject(), goal));
        }
        controls.give(wanted);
        run.frames(1);
    }
    trigger.want(false);
    controls.letGo();
    return StepOutcome::error(what + " was not destroyed in " + formatReal(limit) + " s");
}

// ---- the beast: up to the target, face it, bite ----

StepOutcome biteAt(ScenarioRun& run, const Fighter& f, const Ref<GameObject>& target, const std::string& what,
                   float limit) {
    AutopilotControls controls(run);
    Trigger trigger(run, controls.reaction());
    Approach approach(run, f, controls);
    const float reach = reachOf(*f.weapons) + f.hands->transform().localPosition().z;
    for (float t = 0; t < limit; t += kFrame) {
        if (!alive(target)) {
            trigger.want(false);
            controls.letGo();
            return StepOutcome::done();
        }
        if (!f.body->activeInHierarchy()) return StepOutcome::error("the player fell before " + what + " was destroyed");
        const GameObject& goal = *target.get();
        const Vec3 point = aimPoint(goal);
        const Vec3 at = f.body->transform().position();
        const float d = flat(point - at).length() - girthOf(goal);
        HandsInput wanted;
        if (d > reach * 0.7f) {
            if (!approach.toward(goal, 0.5f, wanted)) return approach.failure(what);
            trigger.want(false);
        } else {
            approach.stop();
            // Lean into it: the beast turns to face it, and its bite goes where it faces.
            wanted.move = faceStick(at, viewYaw(f), point, 0.3f);
            const AimOff facing = aimOff(f.body->transform().forward(), at, point);
            trigger.want(std::fabs(facing.yaw) < 20.0f);
        }
        controls.give(wanted);
        run.frames(1);
    }
    trigger.want(false);
    controls.letGo();
    return StepOutcome::error(what + " was not destroyed in " + formatReal(limit) + " s");
}

// ---- the car: run up, ram, back off, again ----

StepOutcome ramInto(ScenarioRun& run, const Fighter& f, const Ref<GameObject>& target, const std::string& what,
                    float limit) {
    AutopilotControls controls(run);
    const Transform& car = f.body->transform();
    enum class Phase { Charge, Back } phase = Phase::Charge;
    float inPhase = 0.0f, topSpeed = 0.0f;
    for (float t = 0; t < limit; t += kFrame) {
        if (!alive(target)) {
            controls.letGo();
            return StepOutcome::done();
        }
        if (!f.body->activeInHierarchy()) return StepOutcome::error("the player fell before " + what + " was destroyed");
        const GameObject& goal = *target.get();
        const Vec3 point = aimPoint(goal);
        const float d = flat(point - car.position()).length() - girthOf(goal);
        const float speed = f.car->speed();
        inPhase += kFrame;
        if (phase == Phase::Charge) {
            topSpeed = std::max(topSpeed, speed);
            // The bumper met it (the car stopped short), or it is going nowhere: back off for a run.
            const bool struck = d < 3.5f && topSpeed > 4.0f && speed < topSpeed * 0.5f;
            if (struck || (inPhase > 6.0f && speed < 1.0f)) {
                phase = Phase::Back;
                inPhase = 0.0f;
            }
        } else if (d > 16.0f || inPhase > 3.5f) {
            phase = Phase::Charge;
            inPhase = topSpeed = 0.0f;
        }
        HandsInput wanted;
        wanted.move = ramStick(car, point, phase == Phase::Back);
        controls.give(wanted);
        run.frames(1);
    }
    controls.letGo();
    return StepOutcome::error(what + " was not destroyed in " + formatReal(limit) + " s");
}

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
    const std::string tag = templ->tag();
    float spent = 0.0f;
    while (spent < kWaveLimit) {
        const levelmanager* lm = levelmanager::instance.get();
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
        if (!nearest) {
            run.frames(1);
            spent += kFrame;
            continue;
        }
        const std::int64_t before = run.world().time().frameCount();
        StepOutcome one = attackOne(run, Ref<GameObject>(nearest), what + "'s " + printable(nearest->name()), kAttackLimit);
        if (one.kind != StepOutcome::Kind::Done) return one;
        spent += static_cast<float>(run.world().time().frameCount() - before) * kFrame;
    }
    return StepOutcome::error("the wave of " + what + " was not over in " + formatReal(kWaveLimit) + " s");
}

// ---- aiming alone ----

StepOutcome aimAt(ScenarioRun& run, const Ref<GameObject>& target, const std::string& what) {
    std::string why;
    std::optional<Fighter> f = findFighter(run.world(), why);
    if (!f) return StepOutcome::error(why);
    AutopilotControls controls(run);
    for (float t = 0; t < kAimLimit; t += kFrame) {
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
            on = std::fabs(off.yaw) < 1.0f && std::fabs(off.pitch) < 1.0f &&
                 rayMeets(run.world(), ch.from, ch.along, f->hands->AimDistance, f->hands->gameObject(), goal);
            wanted.look = aimLook(off, sensitivityOf(*f), aimGain(controls), controls.reaction());
        } else {
            const Transform& body = f->body->transform();
            const AimOff off = aimOff(body.forward(), body.position(), point);
            on = std::fabs(off.yaw) < 3.0f;
            if (f->car)
                wanted.move = {std::clamp(off.yaw / 30.0f, -1.0f, 1.0f), 0.3f};
            else
                wanted.move = faceStick(body.position(), viewYaw(*f), point, 0.15f);
        }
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

template <class F>
std::function<StepOutcome(ScenarioRun&)> withTarget(std::string ref, F f) {
    return [ref = std::move(ref), f](ScenarioRun& run) -> StepOutcome {
        std::string why;
        GameObject* o = run.find(ref, why);
        if (!o) return StepOutcome::error(why);
        return f(run, *o);
    };
}

}  // namespace

const std::vector<std::string>& combatVerbs() {
    static const std::vector<std::string> v = {"aim", "fire", "weapon", "attack"};
    return v;
}

bool parseCombatStep(const std::string& verb, const Words& a, ScenarioStep& step, std::string& error, bool& known) {
    known = std::find(combatVerbs().begin(), combatVerbs().end(), verb) != combatVerbs().end();
    if (!known) return false;
    auto usage = [&](const char* u) {
        error = std::string("usage: ") + u;
        return false;
    };
    if (verb == "fire") {
        std::optional<double> s = a.size() == 1 && !a[0].quoted ? parseReal(a[0].text) : std::nullopt;
        if (!s || *s <= 0 || *s > 10000) return usage("fire SECONDS   (more than 0, at most 10000)");
        const double seconds = *s;
        step.run = [seconds](ScenarioRun& run) {
            Input& input = run.world().service<Input>();
            input.press(Action::Fire);
            run.frames(std::max<std::int64_t>(1, std::llround(seconds / kFrame)));
            input.release(Action::Fire);
            run.frames(1);
            return StepOutcome::done();
        };
        return true;
    }
    if (verb == "weapon") {
        if (a.size() != 1 || a[0].text != "next") return usage("weapon next");
        step.run = [](ScenarioRun& run) {
            std::string why;
            std::optional<Fighter> f = findFighter(run.world(), why);
            if (!f) return StepOutcome::error(why);
            if (!f->weapons) return StepOutcome::error("the form shown carries no weapon to switch");
            const std::int32_t before = f->weapons->CurrentWeapon;
            run.world().service<Input>().tap(Action::SwitchWeapon);
            run.frames(2);
            if (f->weapons->CurrentWeapon == before && f->weapons->WeaponLists.size() != 1)
                return StepOutcome::error("the switch-weapon button did not change the weapon");
            return StepOutcome::done();
        };
        return true;
    }
    if (a.size() != 1) return usage(verb == "aim" ? "aim OBJECT" : "attack OBJECT");
    const std::string ref = a[0].text;
    if (verb == "aim") {
        step.run = withTarget(ref, [ref](ScenarioRun& run, GameObject& o) { return aimAt(run, Ref<GameObject>(&o), ref); });
        return true;
    }
    step.run = withTarget(ref, [ref](ScenarioRun& run, GameObject& o) {
        if (const Spawner* s = o.getComponent<Spawner>()) return attackWave(run, *s, ref);
        if (!o.activeInHierarchy()) return gone(ref);
        return attackOne(run, Ref<GameObject>(&o), ref, kAttackLimit);
    });
    return true;
}

}  // namespace mb
