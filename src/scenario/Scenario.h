#pragma once
// A scenario file: plain lines, one command per line, '#' starts a comment. The verbs are in
// docs/scenarios.md. The whole file is read before anything runs, so a mistyped line near the end
// is reported at once, with its line number, and nothing runs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mb {

class ScenarioRun;

// One word of a line. "Double quotes" keep blanks and '#' (\" and \\ inside); `quoted` tells a
// quoted "true" or "12" (a text) from a bare one.
struct ScenarioWord {
    std::string text;
    bool quoted = false;
    bool operator==(const ScenarioWord&) const = default;
};

// Splits one line into words, dropping a comment. False (and why) for an unterminated quote or an
// unknown escape.
bool splitScenarioLine(std::string_view line, std::vector<ScenarioWord>& words, std::string& error);

// What one step came to.
struct StepOutcome {
    enum class Kind {
        Done,    // carried out, or the expectation held
        Failed,  // an expectation that did not hold: reported, the run goes on
        Error,   // an action that could not be carried out: reported, the run stops
    };
    Kind kind = Kind::Done;
    std::string message;

    static StepOutcome done() { return {}; }
    static StepOutcome failed(std::string m) { return {Kind::Failed, std::move(m)}; }
    static StepOutcome error(std::string m) { return {Kind::Error, std::move(m)}; }
};

struct ScenarioStep {
    int line = 0;
    std::string text;  // the line as written, comment and outer blanks removed
    bool expectation = false;
    // An error line of the log that has this text does not fail the file (`allow log "text"`,
    // `expect log contains "text"`); empty: the step allows none.
    std::string allowsLog;
    // The step changes the world other than through the player's input (moves an object, sets a
    // field or a stored value, loads a scene, ...): a recording of the run is exact only up to it.
    bool changesWorld = false;
    std::function<StepOutcome(ScenarioRun&)> run;
};

// A line that could not be read.
struct ScenarioProblem {
    int line = 0;
    std::string message;
};

struct Scenario {
    std::string file;  // as named to the user in messages
    std::vector<ScenarioStep> steps;
    std::vector<ScenarioProblem> problems;  // when not empty, the scenario does not run
};

Scenario parseScenario(std::string_view text, std::string file);

// Reads one line's words into a step; the error when the line is not a known command. Used by
// parseScenario, one line at a time.
bool parseScenarioStep(const std::vector<ScenarioWord>& words, ScenarioStep& step, std::string& error);

}  // namespace mb
