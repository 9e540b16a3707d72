/*
 * Turns input and stick lines into steps that drive the Input service. Names, numbers and usage
 * are checked while the line is read, and a bad line returns false with its message before
 * step.run is set. The stored lambdas capture plain values, so they do not depend on the words
 * once parsing is over. Timed forms run the frames themselves and then let go.
 */
#include "scenario/ScenarioInputVerbs.h"

#include <cmath>

#include "platform/Numbers.h"
#include "scenario/ScenarioRun.h"
#include "platform/Input.h"
#include "platform/Printable.h"
#include "platform/World.h"

namespace mb {

namespace {

bool seconds(const ScenarioWord& w, double& out, std::string& error) {
    auto v = w.quoted ? std::nullopt : parseReal(w.text);
    if (!v || *v < 0) {
        error = "the seconds must be a number of 0 or more, not " + quotedText(w.text);
        return false;
    }
    out = *v;
    return true;
}

// Rounds to the nearest whole frame: a time worth 2.4 frames gives 2, and one under half a frame
// gives 0.
std::int64_t framesFor(double s) {
    return static_cast<std::int64_t>(std::llround(s / static_cast<double>(ScenarioRun::kFrameStep)));
}

}  // namespace

bool verbInputAction(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error) {
    const char* usage = "usage: input press|release|tap NAME, or input hold NAME SECONDS";
    if (a.size() < 2) {
        error = usage;
        return false;
    }
    const std::string how = a[0].text;
    const std::optional<Action> action = actionFromName(a[1].text);
    if (!action) {
        error = "unknown action \"" + a[1].text + "\" (actions: jump, fire, switchWeapon, changeForm, vehicle, pause, overlay)";
        return false;
    }
    const Action act = *action;
    if (how == "hold") {
        double s = 0;
        if (a.size() != 3) {
            error = usage;
            return false;
        }
        if (!seconds(a[2], s, error)) return false;
        const std::int64_t frames = framesFor(s);
        step.run = [act, frames](ScenarioRun& run) {
            Input& input = run.world().service<Input>();
            input.press(act);
            // The frames must run between press and release, or the game would get no frame with
            // the button down.
            run.frames(frames);
            input.release(act);
            return StepOutcome::done();
        };
        return true;
    }
    if (a.size() != 2 || (how != "press" && how != "release" && how != "tap")) {
        error = usage;
        return false;
    }
    // No frames run in this step, so a press stays down into the steps that follow until something
    // releases it.
    step.run = [act, how](ScenarioRun& run) {
        Input& input = run.world().service<Input>();
        // The last branch can only be a tap, since other words were refused during parsing.
        if (how == "press") input.press(act);
        else if (how == "release") input.release(act);
        else input.tap(act);
        return StepOutcome::done();
    };
    return true;
}

bool verbInputStick(const std::vector<ScenarioWord>& a, ScenarioStep& step, std::string& error) {
    if (a.size() != 4) {
        error = "usage: stick move|look X Y SECONDS";
        return false;
    }
    const std::optional<Axis> axis = axisFromName(a[0].text);
    if (!axis) {
        error = "unknown axis \"" + a[0].text + "\" (axes: move, look)";
        return false;
    }
    auto x = a[1].quoted ? std::nullopt : parseReal(a[1].text);
    auto y = a[2].quoted ? std::nullopt : parseReal(a[2].text);
    if (!x || !y) {
        error = "the stick's X and Y must be numbers";
        return false;
    }
    double s = 0;
    if (!seconds(a[3], s, error)) return false;
    const Axis ax = *axis;
    const Axis2 value{static_cast<float>(*x), static_cast<float>(*y)};
    const std::int64_t frames = framesFor(s);
    step.run = [ax, value, frames](ScenarioRun& run) {
        Input& input = run.world().service<Input>();
        input.setAxis(ax, value);
        run.frames(frames);
        // Centres the axis again, as the value would otherwise carry over into later steps. X and
        // Y are passed on as written, with no range check here.
        input.setAxis(ax, {});
        return StepOutcome::done();
    };
    return true;
}

}  // namespace mb
