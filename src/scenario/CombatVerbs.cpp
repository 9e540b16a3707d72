/*
 * Turns a line of fighting words into a step in two stages. The words are checked as the line is
 * parsed, so wrong usage is reported without playing anything; the work itself waits in step.run.
 * There, fire presses the input itself, while the other verbs hand over to switchToNextWeapon,
 * aimAtTarget and attackTarget.
 */
#include "scenario/CombatVerbs.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Input.h"
#include "platform/Numbers.h"
#include "platform/World.h"
#include "scenario/CombatAutopilot.h"
#include "scenario/ScenarioRun.h"

namespace mb {
namespace {

using Words = std::vector<ScenarioWord>;

// The object is looked up when the step runs, not when the line is parsed, so earlier steps can
// still change what the reference finds. Without an object, f is not called.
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
    // Both an unknown verb and wrong usage return false; known tells the caller which it was.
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
            // A time under half a frame would round to 0 frames, so the press is kept for at least
            // one.
            run.frames(std::max<std::int64_t>(1, std::llround(seconds / ScenarioRun::kFrameStep)));
            input.release(Action::Fire);
            // One frame passes with the action up, so a fire step right after this one starts from
            // a released trigger.
            run.frames(1);
            return StepOutcome::done();
        };
        return true;
    }
    if (verb == "weapon") {
        if (a.size() != 1 || a[0].text != "next") return usage("weapon next");
        step.run = [](ScenarioRun& run) { return switchToNextWeapon(run); };
        return true;
    }
    if (a.size() != 1) return usage(verb == "aim" ? "aim OBJECT" : "attack OBJECT");
    const std::string ref = a[0].text;
    if (verb == "aim") {
        step.run = withTarget(ref, [ref](ScenarioRun& run, GameObject& o) { return aimAtTarget(run, o, ref); });
        return true;
    }
    step.run = withTarget(ref, [ref](ScenarioRun& run, GameObject& o) { return attackTarget(run, o, ref); });
    return true;
}

}  // namespace mb
