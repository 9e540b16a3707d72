// The body verbs of scenario files: driving a vehicle, walking and jumping a character, naming its
// driver, marking where an object is.
#include "scenario/BodyVerbs.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Numbers.h"
#include "platform/Physics.h"
#include "platform/Printable.h"
#include "platform/Reflection.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/VehicleController.h"
#include "platform/World.h"
#include "scenario/ScenarioRun.h"
#include "scenario/VerbWords.h"
#include "scenario/BodyControls.h"

namespace mb {

namespace {

// Driving a vehicle and walking a character: the input is held for the seconds given, then let go.
bool inputValue(Reader& r, std::size_t i, const char* what, double lo, double hi, float& out) {
    // The word is read and range-checked as a double, then narrowed; `out` is written only on
    // success, so callers must not use it after false.
    double v;
    if (!r.realIn(i, what, lo, hi, v)) return false;
    out = static_cast<float>(v);
    return true;
}

// Rounds to the nearest whole frame: with a step of 0.02 s, 0.5 s gives 25 frames. A time shorter
// than half a step gives 0 frames, and the input is then set and cleared without a frame between.
std::int64_t framesFor(double seconds) {
    return static_cast<std::int64_t>(std::llround(seconds / static_cast<double>(ScenarioRun::kFrameStep)));
}

}  // namespace

// Works in two stages: the words are checked now and reported through `error`, while the object is
// looked up and driven only when step.run is called.
bool verbDrive(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    float throttle, brake, steer;
    double seconds;
    // The word count is tested first because the later tests index the words; the || chain stops
    // at the first failure, so the four values are all set once it is passed.
    if (!r.count(5, "drive VEHICLE THROTTLE BRAKE STEER SECONDS") ||
        !inputValue(r, 1, "the throttle", -1, 1, throttle) || !inputValue(r, 2, "the brake", 0, 1, brake) ||
        !inputValue(r, 3, "the steer", -1, 1, steer) || !r.realIn(4, "the seconds", 0, kMaxSeconds, seconds))
        return false;
    std::string ref = a[0].text;
    std::int64_t frames = framesFor(seconds);
    step.run = onObject(ref, false, [=](ScenarioRun& run, GameObject& o) {
        VehicleController* v = o.getComponentInChildren<VehicleController>(true);
        // Only a controller without a driver is refused here. A missing controller falls through
        // to setVehicleInput, whose message names what is lacking.
        if (v && !v->hasDriver())
            return StepOutcome::error("nobody drives " + ref + ": give it a driver first (driver " + ref + " OBJECT)");
        std::string why = setVehicleInput(o, throttle, brake, steer);
        if (!why.empty()) return StepOutcome::error(why);
        // The vehicle may be destroyed while the frames run, so it is held by a Ref and tested
        // again before its input is cleared.
        Ref<GameObject> vehicle = &o;
        run.frames(frames);
        if (vehicle) setVehicleInput(*vehicle, 0, 0, 0);
        return StepOutcome::done();
    });
    return true;
}

bool verbDriver(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(2, "driver VEHICLE OBJECT|none")) return false;
    std::string ref = a[0].text, driverRef = a[1].text;
    // Only the bare word none means nobody; in quotes it is looked up as an object of that name.
    bool none = !a[1].quoted && driverRef == "none";
    step.run = onObject(ref, false, [=](ScenarioRun& run, GameObject& o) {
        std::string why;
        // The driver is looked up when the step runs, so it may be an object that did not exist
        // when the file was read. A failed lookup leaves its reason in `why`.
        GameObject* driver = none ? nullptr : run.find(driverRef, why);
        if (!none && !driver) return StepOutcome::error(why);
        why = setVehicleDriver(o, driver);
        return why.empty() ? StepOutcome::done() : StepOutcome::error(why);
    });
    return true;
}

bool verbWalk(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    float forward, right, turn;
    double seconds;
    if (!r.count(5, "walk CHARACTER FORWARD RIGHT TURN SECONDS") ||
        !inputValue(r, 1, "forward", -1, 1, forward) || !inputValue(r, 2, "right", -1, 1, right) ||
        !inputValue(r, 3, "the turn", -1, 1, turn) || !r.realIn(4, "the seconds", 0, kMaxSeconds, seconds))
        return false;
    std::string ref = a[0].text;
    std::int64_t frames = framesFor(seconds);
    step.run = onObject(ref, false, [=](ScenarioRun& run, GameObject& o) {
        // The input is set once and stays in force over all the frames, so it must be zeroed
        // afterwards or the character would walk on into the next steps.
        std::string why = setCharacterInput(o, forward, right, turn, false);
        if (!why.empty()) return StepOutcome::error(why);
        Ref<GameObject> character = &o;
        run.frames(frames);
        if (character) setCharacterInput(*character, 0, 0, 0, false);
        return StepOutcome::done();
    });
    return true;
}

// mark OBJECT: remembers where the object stands, for `expect travelled`.
bool verbMark(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "mark OBJECT")) return false;
    std::string ref = a[0].text;
    step.run = onObject(ref, false, [ref](ScenarioRun& run, GameObject& o) {
        Vec3 p = o.transform().position();
        // The mark is filed under the reference as written in the scenario, and marking the same
        // text again replaces it. Only x and z are kept, so height plays no part.
        run.marks()[ref] = {p.x, p.z};
        return StepOutcome::done();
    });
    return true;
}

bool verbJump(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    if (!r.count(1, "jump CHARACTER")) return false;
    step.run = onObject(a[0].text, false, [](ScenarioRun&, GameObject& o) {
        // The jump comes with zero movement, which replaces any walking input in force. No frame
        // is run here; a later step has to advance the game for the jump to happen.
        std::string why = setCharacterInput(o, 0, 0, 0, true);
        return why.empty() ? StepOutcome::done() : StepOutcome::error(why);
    });
    return true;
}

}  // namespace mb
