// The time verbs of scenario files: frames, seconds, physics steps and the time scale.
#include "scenario/TimeVerbs.h"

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

namespace mb {

bool verbFrames(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    std::int64_t n;
    // The count is tested first, so the word at index 0 exists when integer() reads it. `n` gets
    // its value there and is used only if both succeed.
    if (!r.count(1, "frames N") || !r.integer(0, "the number of frames", 0, kMaxFrames, n))
        return false;
    step.run = [n](ScenarioRun& run) {
        run.frames(n);
        return StepOutcome::done();
    };
    return true;
}

bool verbSeconds(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    double s;
    if (!r.count(1, "seconds S") || !r.realIn(0, "the seconds", 0, kMaxSeconds, s)) return false;
    // Rounds to the nearest frame, as the hold verb does, so "seconds 2" and "hold w 2" both take
    // 120 frames. 1.51 s is 90.6 frames and runs 91.
    auto n = static_cast<std::int64_t>(std::llround(s / static_cast<double>(ScenarioRun::kFrameStep)));
    step.run = [n](ScenarioRun& run) {
        run.frames(n);
        return StepOutcome::done();
    };
    return true;
}

bool verbSteps(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    std::int64_t n;
    if (!r.count(1, "steps N") || !r.integer(0, "the number of steps", 0, kMaxSteps, n))
        return false;
    // The outcome is passed on, not replaced by done(), because steps() can fail when the clock
    // stands still.
    step.run = [n](ScenarioRun& run) { return run.steps(n); };
    return true;
}

bool verbTimescale(const Words& a, ScenarioStep& step, std::string& error) {
    Reader r{a, error};
    double s;
    if (!r.count(1, "timescale X") || !r.realIn(0, "the time scale", 0, Time::kMaxTimeScale, s)) return false;
    // Runs no frame; the new scale applies to the lines after it. Zero is in range: frames lines
    // still run then, but a steps line with a count above 0 ends the run with an error.
    step.run = [s](ScenarioRun& run) {
        run.world().time().setTimeScale(static_cast<float>(s));
        return StepOutcome::done();
    };
    return true;
}

}  // namespace mb
