#include "scenario/FlightVerbs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "kit/PlayerController.h"
#include "platform/Damageable.h"
#include "platform/FlightController.h"
#include "platform/Input.h"
#include "platform/Numbers.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/World.h"
#include "play/AutopilotFlight.h"
#include "play/HumanHands.h"
#include "scenario/ScenarioAutopilotHands.h"
#include "scenario/ScenarioRun.h"

namespace mb {
namespace {

using Words = std::vector<ScenarioWord>;

constexpr float kFlyLimit = 120.0f;     // seconds of game time a flight to a point may take
constexpr float kLandLimit = 150.0f;    // ... a landing, from wherever the aircraft is
constexpr float kAttackLimit = 90.0f;   // ... a chase until the target is down
constexpr float kArrived = 30.0f;       // metres across the ground: over the point
constexpr float kCruise = 50.0f;        // metres: above every roof of the city
constexpr float kFloor = 15.0f;         // the lowest it lets itself sink to, away from a strip
constexpr float kCombatFloor = 40.0f;   // ... in a fight, where it turns hard: above the roofs
constexpr float kFinal = 80.0f;         // metres before a strip where it slows and may go low
constexpr float kLineBack = 400.0f;     // how far out the line into a strip reaches
constexpr float kGlide = 0.2f;          // metres down per metre along the line into a strip
constexpr float kLead = 70.0f;          // metres ahead on the line that it steers for
constexpr float kGunRange = 180.0f;     // metres within which it fires
constexpr float kGunCone = 3.0f;        // degrees off the nose within which it fires

// The aircraft the player flies, with what the autopilot reads of it.
struct Flight {
    GameObject* aircraft = nullptr;
    FlightController* controller = nullptr;
    FlightHandling handling;
};

std::optional<Flight> flown(ScenarioRun& run, std::string& why) {
    PlayerController* pilot = PlayerController::flying(run.world());
    if (!pilot) {
        why = "the player is not flying an aircraft (get in first: enter AIRCRAFT)";
        return std::nullopt;
    }
    Flight f;
    f.aircraft = &pilot->gameObject();
    f.controller = f.aircraft->getComponent<FlightController>();
    f.handling.lookPitch = pilot->LookPitch;
    f.handling.lookYaw = pilot->LookYaw;
    if (const HumanHands* hands = run.hands().get()) f.handling.reaction = hands->reaction;  // late hands steer gently
    return f;
}

// The aircraft is still the player's to fly: present, shown, its flight controller on.
bool flying(const Flight& f) {
    return f.aircraft->activeInHierarchy() && f.controller && f.controller->isActiveAndEnabled();
}

bool frozen(ScenarioRun& run, int& frames) {
    frames = run.world().time().timeScale() <= 0.0f ? frames + 1 : 0;
    return frames > 60;
}

void give(AutopilotControls& controls, const FlightSticks& s) { controls.give({s.move, s.look, false, false, false}); }

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

StepOutcome lost(const Flight& f, const std::string& what) {
    if (!f.aircraft->activeInHierarchy()) return StepOutcome::error("the aircraft was destroyed on the way to " + what);
    return StepOutcome::error("the aircraft stopped flying on the way to " + what + " (something holds it)");
}

// Brings the aircraft back to level flight on its heading (a player who lets go of the stick in
// a dive flies into the ground), for at most a few seconds, then lets go.
void levelOff(ScenarioRun& run, const Flight& f, AutopilotControls& controls, float floor) {
    for (float t = 0; t < 4.0f && flying(f); t += ScenarioRun::kFrameStep) {
        const Transform& tr = f.aircraft->transform();
        const Vec3 ahead = tr.position() + flat(tr.forward()).normalized() * 300.0f;
        const float height = std::max(tr.position().y, floor);
        const float climb = std::asin(std::clamp(tr.forward().y, -1.0f, 1.0f)) * kRadToDeg;
        if (std::fabs(climb) < 3.0f && std::fabs(tr.right().y) < 0.1f && tr.position().y >= floor - 1.0f) break;
        give(controls, flyToward(tr, f.controller->speed(), ahead, height, false, f.controller->speed(), floor, f.handling));
        run.frames(1);
    }
    controls.letGo();
}

StepOutcome flyTo(ScenarioRun& run, const Flight& f, GameObject& goal, float height, const std::string& what) {
    AutopilotControls controls(run);
    int still = 0;
    for (float t = 0; t < kFlyLimit; t += ScenarioRun::kFrameStep) {
        if (frozen(run, still)) break;
        if (!flying(f)) {
            controls.letGo();
            return lost(f, what);
        }
        const Transform& tr = f.aircraft->transform();
        if (flat(goal.transform().position() - tr.position()).length() <= kArrived) {
            levelOff(run, f, controls, kFloor);
            return StepOutcome::done();
        }
        give(controls, flyToward(tr, f.controller->speed(), goal.transform().position(), height, false, 40.0f, kFloor,
                                 f.handling));
        run.frames(1);
        if (t + ScenarioRun::kFrameStep >= kFlyLimit) {
            controls.letGo();
            return StepOutcome::error("the aircraft did not reach " + what + " in " + formatReal(kFlyLimit) + " s");
        }
    }
    controls.letGo();
    return StepOutcome::done();
}

// The zone's strip: its trigger box, the way in along the zone's forward axis.
struct Strip {
    Collider* trigger = nullptr;
    Vec3 centre;
    Vec3 forward;
    float length = 0.0f;
};

std::optional<Strip> stripOf(GameObject& zone, const std::string& ref, std::string& why) {
    Strip s;
    for (Collider* c : zone.getComponents<Collider>())
        if (c->isTrigger) s.trigger = c;
    auto* box = dynamic_cast<BoxCollider*>(s.trigger);
    if (!box) {
        why = ref + " has no trigger box to land in";
        return std::nullopt;
    }
    const Transform& t = zone.transform();
    s.centre = t.transformPoint(box->center);
    s.forward = flat(t.forward()).normalized();
    s.length = std::fabs(box->size.z * t.lossyScale().z);
    return s;
}

StepOutcome landAt(ScenarioRun& run, const Flight& f, GameObject& zone, const std::string& ref) {
    if (!zone.activeInHierarchy()) return StepOutcome::error(ref + " is not active: there is nowhere to land yet");
    std::string why;
    std::optional<Strip> strip = stripOf(zone, ref, why);
    if (!strip) return StepOutcome::error(why);
    // The strip's line, from far out on the way in to its far end; the glide ends at the box's
    // middle where the strip begins.
    const Vec3 start = strip->centre - strip->forward * (strip->length * 0.5f);
    const Vec3 from = start - strip->forward * kLineBack;
    const Vec3 end = strip->centre + strip->forward * (strip->length * 0.5f);
    AutopilotControls controls(run);
    int still = 0;
    for (float t = 0; t < kLandLimit; t += ScenarioRun::kFrameStep) {
        if (frozen(run, still) || !strip->trigger->enabled()) {
            controls.letGo();
            return StepOutcome::done();  // the zone took the aircraft (its trigger is off)
        }
        if (!f.aircraft->activeInHierarchy()) {
            controls.letGo();
            return StepOutcome::error("the aircraft was destroyed on the way to " + ref);
        }
        if (!flying(f)) {
            // Held by the zone while its bar fills: hands off.
            controls.give({});
            run.frames(1);
            continue;
        }
        const Transform& tr = f.aircraft->transform();
        const Vec3 at = tr.position();
        const float s = alongLine(at, from, end) - kLineBack;  // metres past the strip's start
        if (s > strip->length + 30.0f) {
            controls.letGo();
            return StepOutcome::error("the aircraft flew past " + ref + " without the zone taking it");
        }
        const float aside = flat(at - carrotOnLine(at, from, end, 0.0f)).length();
        // On the line, glide down to the middle of the box; off it, stay high until lined up.
        float height = strip->centre.y - 1.0f + std::clamp(-s * kGlide, 0.0f, kCruise);
        if (aside > 25.0f) height = std::max(height, std::min(kCruise, at.y));
        const Vec3 carrot = carrotOnLine(at, from, end + strip->forward * 100.0f, kLead);
        const float speed = s > -kFinal ? 18.0f : 32.0f;
        give(controls, flyToward(tr, f.controller->speed(), carrot, height, false, speed,
                                 s > -kFinal ? strip->centre.y - 4.0f : kFloor, f.handling));
        run.frames(1);
    }
    controls.letGo();
    return StepOutcome::error(ref + " did not take the aircraft in " + formatReal(kLandLimit) + " s");
}

StepOutcome airAttack(ScenarioRun& run, const Flight& f, const std::vector<Ref<GameObject>>& targets,
                      const std::string& what) {
    Input& input = run.world().service<Input>();
    AutopilotControls controls(run);
    Ref<GameObject> aim;
    Vec3 last;
    int still = 0;
    auto done = [&](StepOutcome o) {
        input.release(Action::Fire);
        levelOff(run, f, controls, kCombatFloor);
        return o;
    };
    for (float t = 0; t < kAttackLimit; t += ScenarioRun::kFrameStep) {
        if (frozen(run, still)) return done(StepOutcome::done());
        if (!flying(f)) return done(lost(f, what));
        const Transform& tr = f.aircraft->transform();
        const Vec3 at = tr.position();
        if (GameObject* o = aim.get(); !o || !o->activeInHierarchy()) {
            // The next one: the nearest still up.
            aim.reset();
            float best = 1e9f;
            for (const Ref<GameObject>& r : targets)
                if (GameObject* c = r.get(); c && c->activeInHierarchy() && distance(c->transform().position(), at) < best) {
                    best = distance(c->transform().position(), at);
                    aim = c;
                }
            if (!aim) return done(StepOutcome::done());  // all shot down
            last = aim->transform().position();
        }
        const Vec3 there = aim->transform().position();
        const Vec3 velocity = (there - last) * (1.0f / ScenarioRun::kFrameStep);
        last = there;
        const float range = distance(there, at);
        // Lead the target a little: the nose goes where it will be.
        Vec3 point = there + velocity * std::min(range / 300.0f, 0.4f);
        point.y = std::max(point.y, kCombatFloor);
        if (range < 45.0f) point.y += 30.0f;  // close: over it, not into it
        give(controls, flyToward(tr, f.controller->speed(), point, point.y, true, std::clamp(range * 0.3f, 20.0f, 48.0f),
                                 kCombatFloor, f.handling));
        const float off = std::acos(std::clamp(dot((point - at).normalized(), tr.forward()), -1.0f, 1.0f)) * kRadToDeg;
        if (range < kGunRange && off < kGunCone) input.press(Action::Fire);
        else input.release(Action::Fire);
        run.frames(1);
    }
    return done(StepOutcome::error(what + " still up after " + formatReal(kAttackLimit) + " s of chasing"));
}

bool optionalHeight(const Words& a, std::size_t i, double& out, std::string& error) {
    out = kCruise;
    if (a.size() <= i) return true;
    auto v = a[i].quoted ? std::nullopt : parseReal(a[i].text);
    if (!v || *v < 5 || *v > 400) {
        error = "the altitude must be a number of metres from 5 to 400, not " + quotedText(a[i].text);
        return false;
    }
    out = *v;
    return true;
}

// The aircraft flown and the object the line names, then `f`.
template <class F>
std::function<StepOutcome(ScenarioRun&)> withFlightAnd(std::string ref, F f) {
    return [ref = std::move(ref), f](ScenarioRun& run) -> StepOutcome {
        std::string why;
        GameObject* o = run.find(ref, why);
        if (!o) return StepOutcome::error(why);
        std::optional<Flight> flight = flown(run, why);
        if (!flight) return StepOutcome::error(why);
        return f(run, *flight, *o);
    };
}

}  // namespace

bool verbFlyto(const Words& a, ScenarioStep& step, std::string& error) {
    double height;
    if (a.empty() || a.size() > 2) {
        error = "usage: flyto OBJECT [ALTITUDE]";
        return false;
    }
    if (!optionalHeight(a, 1, height, error)) return false;
    std::string ref = a[0].text;
    step.run = withFlightAnd(ref, [ref, height](ScenarioRun& run, const Flight& f, GameObject& goal) {
        return flyTo(run, f, goal, static_cast<float>(height), ref);
    });
    return true;
}

bool verbLandat(const Words& a, ScenarioStep& step, std::string& error) {
    if (a.size() != 1) {
        error = "usage: landat ZONE";
        return false;
    }
    std::string ref = a[0].text;
    step.run = withFlightAnd(ref, [ref](ScenarioRun& run, const Flight& f, GameObject& zone) {
        return landAt(run, f, zone, ref);
    });
    return true;
}

bool verbAirattack(const Words& a, ScenarioStep& step, std::string&) {
    std::vector<std::string> refs;
    for (const ScenarioWord& w : a) refs.push_back(w.text);
    step.run = [refs](ScenarioRun& run) -> StepOutcome {
        std::string why;
        std::optional<Flight> flight = flown(run, why);
        if (!flight) return StepOutcome::error(why);
        std::vector<Ref<GameObject>> targets;
        for (const std::string& ref : refs) {
            GameObject* o = run.find(ref, why);
            if (!o) return StepOutcome::error(why);
            targets.emplace_back(o);
        }
        if (refs.empty()) {
            // Every other aircraft up that can be hurt: the enemies in the air.
            for (FlightController* c : run.world().findAll<FlightController>())
                if (&c->gameObject() != flight->aircraft && damageableOf(c->gameObject()) && !c->gameObject().compareTag("Player"))
                    targets.emplace_back(&c->gameObject());
            if (targets.empty()) return StepOutcome::error("there is no enemy aircraft up to attack");
        }
        const std::string what = refs.size() == 1 ? refs[0] : std::to_string(targets.size()) + " aircraft";
        return airAttack(run, *flight, targets, what);
    };
    return true;
}

}  // namespace mb
