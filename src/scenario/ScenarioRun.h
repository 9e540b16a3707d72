#pragma once
// Running a scenario against a world: the steps in order, frames of 1/60 s, objects found by
// scene path or scene data id, and a report that names the file and line of every failure.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "scenario/Scenario.h"
#include "scenario/ScenarioFile.h"

namespace mb {

class GameObject;
class HumanHands;
class World;

class ScenarioRun {
public:
    static constexpr float kFrameStep = 1.0f / 60.0f;

    // `frame` runs one frame of the given step (empty: world.frame, as fast as it goes); the
    // demo gives one that draws the frame in its window and paces it.
    ScenarioRun(World& world, ObjectIds ids, std::ostream& out, std::function<void(float step)> frame = {})
        : world_(world), ids_(std::move(ids)), out_(out), frame_(std::move(frame)) {}

    World& world() { return world_; }
    // Where the run reports (and `show` prints).
    std::ostream& out() { return out_; }

    // An object named by a scenario: "@id" through the scene's ids; else a path from a top-level
    // object ("Canvas/Panel/Play"); else a name that exactly one object has. Inactive objects are
    // found too. Null, with the reason in `why`, when there is no such object.
    GameObject* find(const std::string& ref, std::string& why);

    // Frames of kFrameStep seconds.
    void frames(std::int64_t count);
    // Runs frames until `count` more physics steps have run; `afterStep` (if set) is called once
    // for every step, after the frame it ran in. Error when time stands still.
    StepOutcome steps(std::int64_t count, const std::function<void()>& afterStep = {});

    // Where `mark OBJECT` last found each object, by the name the file gives it (x and z).
    std::map<std::string, std::pair<float, float>>& marks() { return marks_; }

    // The autopilot's hands in human mode (`autopilot human`); absent: it presses exactly.
    std::shared_ptr<HumanHands>& hands() { return hands_; }

private:
    void advance();  // one frame of kFrameStep

    std::map<std::string, std::pair<float, float>> marks_;
    std::shared_ptr<HumanHands> hands_;
    World& world_;
    ObjectIds ids_;
    std::ostream& out_;
    std::function<void(float step)> frame_;
};

struct ScenarioReport {
    int steps = 0;          // steps run
    int expectations = 0;   // expectations checked
    int failures = 0;       // expectations that did not hold
    int stoppedAtLine = 0;  // the line of the error that stopped the run, 0 when none
    int logErrors = 0;      // error lines of the log that no line of the file allows
    bool passed() const { return failures == 0 && stoppedAtLine == 0 && logErrors == 0; }
};

// Prints the lines that could not be read, as "file:line: problem", and a FAIL line.
void printScenarioProblems(const Scenario& scenario, std::ostream& out);

// Runs every step (nothing when the scenario has problems: they are printed); failures and errors are printed to `out` as "file:line: ...". With `verbose`,
// every log line is printed too (else the log's errors only).
ScenarioReport runScenario(const Scenario& scenario, World& world, const ObjectIds& ids,
                           std::ostream& out, bool verbose = false, const ScenarioHooks& hooks = {});

}  // namespace mb
