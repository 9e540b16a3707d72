#include "scenario/ScenarioAutopilot.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Numbers.h"
#include "scenario/ScenarioAutopilotHands.h"
#include "scenario/ScenarioAutopilotParts.h"
#include "scenario/ScenarioRun.h"
#include "level/levelmanager.h"
#include "platform/Button.h"
#include "platform/CharacterMotor.h"
#include "platform/Input.h"
#include "platform/InputUi.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/Autopilot.h"
#include "play/AutopilotPath.h"
#include "play/Cockpit.h"
#include "play/FollowCamera.h"
#include "play/HumanHands.h"
#include "play/PlayerWalker.h"
#include "play/VehicleUser.h"

namespace mb {
namespace {

using Words = std::vector<ScenarioWord>;

constexpr float kWalkLimit = 120.0f;   // seconds of game time a walk may take
constexpr float kDriveLimit = 240.0f;  // ... a drive
constexpr float kHoldLimit = 15.0f;    // ... holding still in a zone until it takes the vehicle
constexpr float kUntriggeredHold = 4.5f;  // ... in a spot without a trigger: a full wait bar

// Who plays: the VehicleUser of the scene, its walking player and its camera.
struct Player {
    VehicleUser* user = nullptr;
    GameObject* body = nullptr;  // the walking form, while not driving
    FollowCamera* camera = nullptr;
};

std::optional<Player> findPlayer(World& world, std::string& why) {
    std::vector<VehicleUser*> users = world.findAll<VehicleUser>();
    if (users.empty()) {
        why = "the scene has no player who can walk and drive (no active VehicleUser)";
        return std::nullopt;
    }
    Player p;
    p.user = users.front();
    p.body = p.user->player.get();
    p.camera = p.user->camera.get();
    // On foot in another form (the beast): that form walks, seen from its own camera.
    for (PlayerWalker* w : world.findAll<PlayerWalker>()) {
        p.body = &w->gameObject();
        if (FollowCamera* c = w->camera.get()) p.camera = c;
        break;
    }
    return p;
}

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// The game has stood still (time scale 0: a result panel froze it, or it is paused) for a second:
// nothing a player does moves anything now, so the autopilot stops; what shows is for the file's
// expectations to check.
bool gameFrozen(ScenarioRun& run, int& frames) {
    frames = run.world().time().timeScale() <= 0.0f ? frames + 1 : 0;
    return frames > 60;
}

// How high the walker gets at a jump, metres (0: it does not jump).
float jumpHeight(World& world, const GameObject* walker) {
    const CharacterMotor* m = walker ? walker->getComponent<CharacterMotor>() : nullptr;
    float g = std::max(-world.physics().gravity.y, 0.1f);
    return m ? m->jumpSpeed * m->jumpSpeed / (2.0f * g) : 0.0f;
}

StepOutcome plan(ScenarioRun& run, Autopilot& pilot, Vec3 from, Vec3 to, float clearance, const GameObject* mover,
                 const GameObject* goal, const std::string& what, float jump = 0.0f) {
    PathQuery q;
    q.from = from;
    q.to = to;
    q.clearance = clearance;
    // A walker's way may go over what it can jump; it jumps when it meets it (see walkUntil).
    if (jump > 0.0f) q.height = std::max(q.height, jump + 0.3f);
    q.ignore = ignoring(mover, goal);
    std::vector<Vec3> path = findGroundPath(run.world().physics(), q);
    if (path.empty()) return StepOutcome::error("the autopilot finds no way to " + what);
    pilot.follow(std::move(path));
    return StepOutcome::done();
}

// Walks the player until `arrived` holds; the move axis is let go at the end.
template <class Arrived>
StepOutcome walkUntil(ScenarioRun& run, const Player& p, GameObject& goal, float radius, const std::string& what,
                      Arrived arrived) {
    if (!p.body || !p.body->activeInHierarchy())
        return StepOutcome::error("the player is not on foot (in a vehicle, or changing form)");
    AutopilotControls controls(run);
    Autopilot pilot;
    const float jump = jumpHeight(run.world(), p.body);
    // Room to keep round things: the walker's own girth, and a person's wider berth.
    const CapsuleCollider* girth = p.body->getComponent<CapsuleCollider>();
    const float clearance = std::max(0.5f, (girth ? girth->radius : 0.4f) + (controls.human() ? 0.7f : 0.1f));
    StepOutcome planned = plan(run, pilot, p.body->transform().position(), goal.transform().position(), clearance,
                               p.body, &goal, what, jump);
    if (planned.kind != StepOutcome::Kind::Done) return planned;
    float replanIn = 3.0f, jumpAgainIn = 0.0f;
    Vec3 lastPos = p.body->transform().position();
    int frozen = 0;
    for (float t = 0; t < kWalkLimit; t += ScenarioRun::kFrameStep) {
        if (gameFrozen(run, frozen)) {
            controls.letGo();
            return StepOutcome::done();
        }
        Vec3 at = p.body->transform().position();
        if (arrived(at)) {
            controls.letGo();
            run.frames(1);
            return StepOutcome::done();
        }
        // Stuck against something: look for the way again from here.
        replanIn -= ScenarioRun::kFrameStep;
        if (replanIn <= 0) {
            if (distance(flat(at), flat(lastPos)) < 0.5f) {
                StepOutcome again =
                    plan(run, pilot, at, goal.transform().position(), clearance + 0.1f, p.body, &goal, what, jump);
                if (again.kind != StepOutcome::Kind::Done) return again;
            }
            lastPos = at;
            replanIn = 3.0f;
        }
        float yaw = p.camera ? p.camera->yaw() : p.body->transform().eulerAngles().y;
        Autopilot::Walk w = pilot.walk(at, yaw, radius * 0.5f, controls.reaction());
        HandsInput wanted{w.move, w.look, w.run, false, false};
        // Something low just ahead on the way: jump it, as the way was planned over it (a late
        // hand sees it coming that much further off).
        jumpAgainIn -= ScenarioRun::kFrameStep;
        if (jump > 0.0f && jumpAgainIn <= 0.0f) {
            Vec3 way = flat(p.body->transform().forward());
            const CharacterMotor* motor = p.body->getComponent<CharacterMotor>();
            float pace = motor ? flat(motor->velocity()).length() : 0.0f;
            float look = 1.6f + pace * controls.reaction();
            if (freeDistanceAhead(run.world().physics(), at, way, look, ignoring(p.body, &goal)) < look - 0.1f) {
                wanted.jump = wanted.tap = true;
                jumpAgainIn = 1.0f;
            }
        }
        controls.give(wanted);
        run.frames(1);
    }
    controls.letGo();
    return StepOutcome::error("the player did not reach " + what + " in " + formatReal(kWalkLimit) + " s");
}

// What the player drives: the vehicle it got into, else the car form while it is shown.
VehicleController* drivenVehicle(World& world, const Player& p) {
    if (VehicleController* v = p.user->vehicle()) return v;
    return carFormVehicle(world);
}

// Drives the vehicle the player is in (or the car form) to `goal` and stops there.
StepOutcome driveTo(ScenarioRun& run, const Player& p, GameObject& goal, float speed, float radius,
                    const std::string& what) {
    VehicleController* v = drivenVehicle(run.world(), p);
    if (!v) return StepOutcome::error("the player is not driving a vehicle (nor in the car form)");
    AutopilotControls controls(run);
    Autopilot pilot;
    GameObject& car = v->gameObject();
    StepOutcome planned =
        plan(run, pilot, car.transform().position(), goal.transform().position(), 1.8f, &car, &goal, what);
    if (planned.kind != StepOutcome::Kind::Done) return planned;
    float still = 0.0f, replanIn = 4.0f;
    Vec3 lastPos = car.transform().position();
    int frozen = 0;
    for (float t = 0; t < kDriveLimit; t += ScenarioRun::kFrameStep) {
        if (gameFrozen(run, frozen)) {
            controls.letGo();
            return StepOutcome::done();
        }
        const Transform& tr = car.transform();
        float ahead = freeDistanceAhead(run.world().physics(), tr.position() + tr.forward() * 3.4f,
                                        v->speed() >= 0 ? tr.forward() : tr.forward() * -1.0f, 60.0f,
                                        ignoring(&car, &goal));
        Autopilot::Drive d = pilot.drive(tr, v->speed(), speed, radius, ahead, controls.reaction());
        // Held by the game (a zone locked it, its drive was switched off): nothing more to drive.
        const Rigidbody* body = car.getComponent<Rigidbody>();
        if ((body && body->isKinematic()) || !v->enabled() || !car.activeInHierarchy()) {
            controls.letGo();
            return StepOutcome::done();
        }
        bool there = flat(goal.transform().position() - tr.position()).length() <= radius;
        if (there && std::fabs(v->speed()) < 0.3f) {
            if ((still += ScenarioRun::kFrameStep) > 0.3f) {
                if (!controls.human()) {
                    controls.letGo();
                    return StepOutcome::done();
                }
                // A person keeps the brake on while letting go of the stick.
                controls.give({{}, {}, false, true, false});
                return StepOutcome::done();
            }
        }
        replanIn -= ScenarioRun::kFrameStep;
        if (replanIn <= 0) {
            if (distance(flat(tr.position()), flat(lastPos)) < 1.0f && !there) {
                // Stuck: back off a little, then look for the way again.
                controls.hold({{0.0f, -1.0f}}, 1.5f);
                StepOutcome again = plan(run, pilot, car.transform().position(), goal.transform().position(), 1.8f,
                                         &car, &goal, what);
                if (again.kind != StepOutcome::Kind::Done) return again;
            }
            lastPos = car.transform().position();
            replanIn = 4.0f;
        }
        controls.give({d.move, {}, false, d.handbrake, false});
        run.frames(1);
    }
    controls.letGo();
    return StepOutcome::error("the vehicle did not reach " + what + " in " + formatReal(kDriveLimit) + " s");
}

// Walks up to the aircraft and presses the vehicle button: its cockpit takes the player in.
StepOutcome boardAircraft(ScenarioRun& run, const Player& p, GameObject& aircraft, Cockpit& cockpit,
                          const std::string& ref) {
    if (cockpit.flown()) return StepOutcome::done();
    if (p.user->driving()) return StepOutcome::error("the player is already driving a vehicle; exit first");
    for (int tries = 0; tries < 3; ++tries) {
        StepOutcome walked = walkUntil(run, p, aircraft, 2.0f, ref, [&](Vec3) { return cockpit.inReach(*p.user); });
        if (walked.kind != StepOutcome::Kind::Done) return walked;
        if (cockpit.inReach(*p.user)) break;
    }
    run.world().service<Input>().tap(Action::Vehicle);
    run.frames(2);
    if (!cockpit.flown()) return StepOutcome::error("the vehicle button did not put the player into " + ref);
    return StepOutcome::done();
}

StepOutcome enterVehicle(ScenarioRun& run, const Player& p, GameObject& vehicle, const std::string& ref) {
    if (Cockpit* cockpit = vehicle.getComponent<Cockpit>()) return boardAircraft(run, p, vehicle, *cockpit, ref);
    VehicleController* wanted = vehicle.getComponent<VehicleController>();
    if (!wanted) return StepOutcome::error(ref + " is not a vehicle (no VehicleController nor Cockpit)");
    if (p.user->vehicle() == wanted) return StepOutcome::done();
    if (p.user->driving()) return StepOutcome::error("the player is already driving another vehicle; exit first");
    // A person who walks up and stops may come to rest a step past the door: walk back then.
    for (int tries = 0; tries < 3; ++tries) {
        StepOutcome walked =
            walkUntil(run, p, vehicle, 2.0f, ref, [&](Vec3) { return p.user->vehicleInReach() == wanted; });
        if (walked.kind != StepOutcome::Kind::Done) return walked;
        if (p.user->vehicleInReach() == wanted) break;
    }
    Input& input = run.world().service<Input>();
    input.tap(Action::Vehicle);
    run.frames(2);
    if (p.user->vehicle() != wanted) return StepOutcome::error("the vehicle button did not put the player into " + ref);
    return StepOutcome::done();
}

// ---- form changes through the on-screen form buttons ----

int shownForm(const levelmanager& lm) {
    for (std::size_t k = 0; k < lm.players.size(); ++k)
        if (GameObject* f = lm.players[k].get(); f && f->activeInHierarchy()) return static_cast<int>(k);
    return -1;
}

// The button of `controls` whose click calls `operation` of the level manager.
Button* formButton(GameObject& controls, const std::string& operation) {
    Button* found = nullptr;
    std::vector<Transform*> todo{&controls.transform()};
    while (!todo.empty() && !found) {
        Transform* t = todo.back();
        todo.pop_back();
        if (Button* b = t->gameObject().getComponent<Button>())
            for (const Binding& bind : b->onClick)
                if (bind.type == "levelmanager" && bind.operation == operation) found = b;
        for (Transform* c : t->children()) todo.push_back(c);
    }
    return found;
}

StepOutcome changeForm(ScenarioRun& run, int wanted) {
    levelmanager* lm = levelmanager::instance.get();
    if (!lm) return StepOutcome::error("no level manager: form changes belong to the play scene");
    static const char* names[] = {"robot", "beast", "car"};
    for (int tries = 0; tries < 3; ++tries) {
        int now = shownForm(*lm);
        if (now == wanted) return StepOutcome::done();
        // Beast and car go through the robot.
        const char* op = now == 0 ? (wanted == 1 ? "RobotoTiger" : "RobotoCar") : now == 1 ? "TigertoRobot" : "CartoRobot";
        if (now < 0) return StepOutcome::error("no form is shown (a form change is under way)");
        GameObject* controls = static_cast<std::size_t>(now) < lm->controls.size() ? lm->controls[now].get() : nullptr;
        Button* b = controls ? formButton(*controls, op) : nullptr;
        if (!b) return StepOutcome::error(std::string("the ") + names[now] + " controls have no button for " + op);
        // A person finds the button a reaction time after deciding to.
        if (HumanHands* hands = run.hands().get()) run.frames(static_cast<std::int64_t>(hands->reaction / ScenarioRun::kFrameStep));
        if (!pressButton(*b)) return StepOutcome::error(std::string("the ") + names[now] + " form button cannot be pressed");
        run.frames(static_cast<std::int64_t>(3.3f / ScenarioRun::kFrameStep));
    }
    return shownForm(*lm) == wanted ? StepOutcome::done()
                                    : StepOutcome::error(std::string("the ") + names[wanted] + " form did not show");
}

// ---- reading the lines ----

bool optionalNumber(const Words& a, std::size_t i, double fallback, const char* what, double& out, std::string& error) {
    out = fallback;
    if (a.size() <= i) return true;
    auto v = a[i].quoted ? std::nullopt : parseReal(a[i].text);
    if (!v || *v <= 0) {
        error = std::string(what) + " must be a number above 0, not " + quotedText(a[i].text);
        return false;
    }
    out = *v;
    return true;
}

template <class F>
std::function<StepOutcome(ScenarioRun&)> withPlayer(F f) {
    return [f](ScenarioRun& run) -> StepOutcome {
        std::string why;
        std::optional<Player> p = findPlayer(run.world(), why);
        if (!p) return StepOutcome::error(why);
        return f(run, *p);
    };
}

// As withPlayer, with the object the line names.
template <class F>
std::function<StepOutcome(ScenarioRun&)> withPlayerAnd(std::string ref, F f) {
    return withPlayer([ref = std::move(ref), f](ScenarioRun& run, const Player& p) -> StepOutcome {
        std::string why;
        GameObject* o = run.find(ref, why);
        if (!o) return StepOutcome::error(why);
        return f(run, p, *o);
    });
}

}  // namespace

const std::vector<std::string>& autopilotVerbs() {
    static const std::vector<std::string> v = {"walkto", "enter", "exit", "driveto", "park", "form", "autopilot"};
    return v;
}

bool parseAutopilotStep(const std::string& verb, const Words& a, ScenarioStep& step, std::string& error, bool& known) {
    known = std::find(autopilotVerbs().begin(), autopilotVerbs().end(), verb) != autopilotVerbs().end();
    if (!known) return false;
    auto usage = [&](const char* u) {
        error = std::string("usage: ") + u;
        return false;
    };
    if (verb == "autopilot") {
        if (a.empty() || a.size() > 2 || (a[0].text != "human" && a[0].text != "exact") ||
            (a[0].text == "exact" && a.size() > 1))
            return usage("autopilot human [SEED] | autopilot exact");
        std::uint64_t seed = 1;
        if (a.size() == 2) {
            auto v = a[1].quoted ? std::nullopt : parseReal(a[1].text);
            if (!v || *v < 0 || *v != std::floor(*v) || *v > 4e9) {
                error = "the seed must be a whole number of 0 or more, not \"" + a[1].text + "\"";
                return false;
            }
            seed = static_cast<std::uint64_t>(*v);
        }
        bool human = a[0].text == "human";
        step.run = [human, seed](ScenarioRun& run) {
            run.hands() = human ? std::make_shared<HumanHands>(seed) : nullptr;
            return StepOutcome::done();
        };
        return true;
    }
    if (verb == "walkto") {
        double radius;
        if (a.empty() || a.size() > 2) return usage("walkto OBJECT [RADIUS]");
        if (!optionalNumber(a, 1, 1.5, "the radius", radius, error)) return false;
        std::string ref = a[0].text;
        step.run = withPlayerAnd(ref, [ref, radius](ScenarioRun& run, const Player& p, GameObject& goal) {
            auto r = static_cast<float>(radius);
            return walkUntil(run, p, goal, r, ref, [&goal, r](Vec3 at) {
                return flat(goal.transform().position() - at).length() <= r;
            });
        });
        return true;
    }
    if (verb == "enter") {
        if (a.size() != 1) return usage("enter VEHICLE");
        std::string ref = a[0].text;
        step.run = withPlayerAnd(ref, [ref](ScenarioRun& run, const Player& p, GameObject& vehicle) {
            return enterVehicle(run, p, vehicle, ref);
        });
        return true;
    }
    if (verb == "exit") {
        if (!a.empty()) return usage("exit");
        step.run = withPlayer([](ScenarioRun& run, const Player& p) {
            if (!p.user->driving()) return StepOutcome::error("the player is not in a vehicle");
            run.world().service<Input>().tap(Action::Vehicle);
            run.frames(2);
            if (p.user->driving()) return StepOutcome::error("the vehicle button did not get the player out");
            return StepOutcome::done();
        });
        return true;
    }
    if (verb == "driveto") {
        double speed;
        if (a.empty() || a.size() > 2) return usage("driveto OBJECT [SPEED]");
        if (!optionalNumber(a, 1, 12.0, "the speed", speed, error)) return false;
        std::string ref = a[0].text;
        step.run = withPlayerAnd(ref, [ref, speed](ScenarioRun& run, const Player& p, GameObject& goal) {
            return driveTo(run, p, goal, static_cast<float>(speed), 3.0f, ref);
        });
        return true;
    }
    if (verb == "park") {
        if (a.size() != 2) return usage("park VEHICLE ZONE");
        std::string vehicleRef = a[0].text, zoneRef = a[1].text;
        step.run = withPlayer([vehicleRef, zoneRef](ScenarioRun& run, const Player& p) {
            std::string why;
            GameObject* v = run.find(vehicleRef, why);
            if (!v) return StepOutcome::error(why);
            GameObject* zone = run.find(zoneRef, why);
            if (!zone) return StepOutcome::error(why);
            if (!zone->activeInHierarchy()) return StepOutcome::error(zoneRef + " is not active: there is nothing to park in yet");
            StepOutcome in = enterVehicle(run, p, *v, vehicleRef);
            if (in.kind != StepOutcome::Kind::Done) return in;
            StepOutcome there = driveTo(run, p, *zone, 8.0f, 1.2f, zoneRef);
            if (there.kind != StepOutcome::Kind::Done) return there;
            // Hold still on the brake until the zone switches its trigger off (it took the vehicle).
            AutopilotControls controls(run);
            const HandsInput brake{{}, {}, false, true, false};
            // A spot without a trigger of its own (it measures where the vehicle stands) gets the
            // time a wait bar takes to fill.
            bool hasTrigger = false;
            for (Collider* c : zone->getComponents<Collider>()) hasTrigger = hasTrigger || c->isTrigger;
            for (float t = 0; t < kHoldLimit; t += ScenarioRun::kFrameStep) {
                bool listening = !hasTrigger && t < kUntriggeredHold;
                for (Collider* c : zone->getComponents<Collider>())
                    if (c->isTrigger && c->enabled()) listening = true;
                if (!listening) {
                    controls.letGo();
                    return StepOutcome::done();
                }
                controls.give(brake);
                run.frames(1);
            }
            controls.letGo();
            return StepOutcome::error(zoneRef + " did not take " + vehicleRef + " in " + formatReal(kHoldLimit) + " s");
        });
        return true;
    }
    // form
    if (a.size() != 1) return usage("form robot|beast|car");
    static const std::vector<std::string> forms = {"robot", "beast", "car"};
    auto it = std::find(forms.begin(), forms.end(), a[0].text);
    if (it == forms.end()) return usage("form robot|beast|car");
    int wanted = static_cast<int>(it - forms.begin());
    step.run = [wanted](ScenarioRun& run) { return changeForm(run, wanted); };
    return true;
}

}  // namespace mb
