#include "scenario/ScenarioAutopilotRam.h"

#include <cmath>
#include <optional>

#include "platform/Numbers.h"
#include "scenario/ScenarioAutopilotHands.h"
#include "scenario/ScenarioAutopilotParts.h"
#include "scenario/ScenarioRun.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "play/Autopilot.h"
#include "play/AutopilotPath.h"
#include "play/VehicleUser.h"

namespace mb {
namespace {

constexpr float kThrough = 10.0f;    // metres past the object the way runs, so the car is fast there
constexpr float kBackOff = 1.8f;     // seconds in reverse after a hit: the run-up for the next
constexpr float kStuck = 2.5f;       // seconds without getting anywhere: back off and go again

Vec3 flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

// What the player drives: the vehicle it got into, else the car form while it is shown.
VehicleController* drivenVehicle(World& world) {
    for (VehicleUser* u : world.findAll<VehicleUser>())
        if (VehicleController* v = u->vehicle()) return v;
    return carFormVehicle(world);
}

bool standing(const Ref<GameObject>& target) { return target && target->activeInHierarchy(); }

}  // namespace

StepOutcome ramUntilWrecked(ScenarioRun& run, GameObject& targetObject, float speed, float limit,
                            const std::string& what) {
    World& world = run.world();
    VehicleController* v = drivenVehicle(world);
    if (!v) return StepOutcome::error("the player is not driving a vehicle (nor in the car form)");
    GameObject& car = v->gameObject();
    const Ref<GameObject> target = &targetObject;
    // Neither the car nor what it rams (nor anything that moves) is steered round; the target is
    // looked at only while it stands.
    const auto ignore = ignoring(&car, &targetObject);
    AutopilotControls controls(run);
    Autopilot pilot;
    auto charge = [&]() -> bool {
        PathQuery q;
        q.from = car.transform().position();
        q.to = target->transform().position();
        q.clearance = 1.8f;
        q.ignore = ignore;
        std::vector<Vec3> path = findGroundPath(world.physics(), q);
        if (path.empty()) return false;
        // On through where it stands: the car is at full speed when it gets there.
        const Vec3 before = path.size() > 1 ? path[path.size() - 2] : q.from;
        const Vec3 way = flat(path.back() - before).normalized();
        path.push_back(path.back() + way * kThrough);
        pilot.follow(std::move(path));
        return true;
    };
    if (!standing(target)) return StepOutcome::done();
    if (!charge()) return StepOutcome::error("the autopilot finds no way to " + what);
    float still = 0.0f, fastest = 0.0f;
    for (float t = 0; t < limit; t += ScenarioRun::kFrameStep) {
        if (!standing(target)) {
            controls.hold({{}, {}, false, true, false}, 0.5f);  // brake: it is wrecked
            controls.letGo();
            return StepOutcome::done();
        }
        if (!car.activeInHierarchy() || !v->enabled())
            return StepOutcome::error("the player stopped driving before " + what + " was wrecked");
        const Transform& tr = car.transform();
        const float near = flat(target->transform().position() - tr.position()).length();
        fastest = std::max(fastest, std::fabs(v->speed()));
        still = std::fabs(v->speed()) < 1.0f ? still + ScenarioRun::kFrameStep : 0.0f;
        // A hit (it stopped the car close by after a run), or no way on: back off, then again.
        const bool hit = near < 8.0f && fastest > 4.0f && std::fabs(v->speed()) < 1.5f;
        if (hit || still > kStuck) {
            controls.hold({{0.0f, -1.0f}}, kBackOff);
            controls.hold({{0.0f, 0.0f}, {}, false, true, false}, 0.3f);
            fastest = still = 0.0f;
            if (!standing(target)) continue;
            if (!charge()) return StepOutcome::error("the autopilot finds no way to " + what);
            continue;
        }
        const float ahead = freeDistanceAhead(world.physics(), tr.position() + tr.forward() * 3.4f, tr.forward(),
                                              60.0f, ignore);
        Autopilot::Drive d = pilot.drive(tr, v->speed(), speed, 0.5f, ahead, controls.reaction());
        controls.give({d.move, {}, false, d.handbrake, false});
        run.frames(1);
    }
    controls.letGo();
    return StepOutcome::error(what + " still stands after " + formatReal(limit) + " s of ramming");
}


}  // namespace mb
