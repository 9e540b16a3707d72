/*
 * Runs the steps of a scenario in order and turns their outcomes into a report. A failed
 * expectation is counted and the run goes on; an error or an exception ends it. Steps call back
 * into ScenarioRun to find objects and to let time pass, and its frames all go through advance(),
 * so a host that supplies its own frame function gets each of them. During the run a log sink
 * shares the current line and the error count with the step loop, and it must be removed before
 * those locals go away.
 */
#include "scenario/ScenarioRun.h"

#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "platform/World.h"

namespace mb {
namespace {

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty path gives one empty part.
// find() relies on this to refuse such paths, and on there being at least one part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Climbs to the top-level object, putting each parent's name in front, which gives a path in the
// form find() accepts.
std::string pathOf(GameObject& o) {
    std::string p = o.name();
    for (Transform* t = o.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

std::string childNames(const Transform& t) {
    std::string s;
    for (const Transform* c : t.children()) s += (s.empty() ? "" : ", ") + c->gameObject().name();
    return s.empty() ? "no children" : "children: " + s;
}

}  // namespace

GameObject* ScenarioRun::find(const std::string& ref, std::string& why) {
    if (!ref.empty() && ref[0] == '@') {
        std::string id = ref.substr(1);
        // Tested before the call, since a scene source without ids leaves nothing to call.
        if (!ids_) {
            why = "\"" + ref + "\": this scene source keeps no ids; name the object by its path instead";
            return nullptr;
        }
        if (GameObject* o = ids_(id)) return o;
        why = "no object with the id \"" + id + "\" in the scene \"" + world_.activeSceneName() + "\"";
        return nullptr;
    }
    std::vector<std::string> parts = splitPath(ref);
    for (const std::string& p : parts)
        if (p.empty()) {
            why = "\"" + ref + "\" is not an object path: a part of it is empty";
            return nullptr;
        }
    GameObject* root = nullptr;
    // The first top-level object of that name is taken, and the rest of the path is looked up
    // below it alone.
    for (GameObject* r : world_.roots())
        if (r->name() == parts[0]) {
            root = r;
            break;
        }
    if (root && parts.size() == 1) return root;
    if (root) {
        // The extra 1 skips the slash: "Canvas/Panel/Play" leaves "Panel/Play".
        std::string rest = ref.substr(parts[0].size() + 1);
        if (Transform* t = root->transform().find(rest)) return &t->gameObject();
        // Say where the path stops matching.
        Transform* at = &root->transform();
        std::string matched = parts[0];
        // Goes down one part at a time to find the deepest match. If "Canvas/Panel/Play" lacks
        // only its last part, the message names "Canvas/Panel" and lists the children of Panel.
        for (std::size_t i = 1; i < parts.size(); ++i) {
            Transform* next = at->find(parts[i]);
            if (!next) break;
            at = next;
            matched += "/" + parts[i];
        }
        why = "no object \"" + ref + "\": \"" + matched + "\" has " + childNames(*at);
        return nullptr;
    }
    // Only a bare name is searched for through the whole world; a path must begin at a top-level
    // object.
    if (parts.size() > 1) {
        why = "no top-level object named \"" + parts[0] + "\" (for \"" + ref + "\")";
        return nullptr;
    }
    // All matches are gathered, not just the first, so that a name shared by several objects is
    // refused instead of picking one. The message shows at most four of their paths.
    std::vector<GameObject*> named;
    world_.forEachObject([&](GameObject& o) {
        if (o.name() == ref) named.push_back(&o);
    });
    if (named.size() == 1) return named[0];
    if (named.empty()) {
        why = "no object named \"" + ref + "\"";
    } else {
        why = std::to_string(named.size()) + " objects are named \"" + ref + "\" (";
        for (std::size_t i = 0; i < named.size() && i < 4; ++i) why += (i ? ", " : "") + pathOf(*named[i]);
        why += named.size() > 4 ? ", ...)" : ")";
        why += "; write its path";
    }
    return nullptr;
}

// The step is the same whoever runs the frame, so game time per frame does not depend on how fast
// the frames are drawn.
void ScenarioRun::advance() {
    if (frame_) frame_(kFrameStep);
    else world_.frame(kFrameStep);
}

void ScenarioRun::frames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) advance();
}

StepOutcome ScenarioRun::steps(std::int64_t count, const std::function<void()>& afterStep) {
    // A frame of 1/60 s holds at most one step at time scales up to 1.2, so the count is exact
    // there; a faster clock can take the last frame one step past it.
    constexpr int kFramesWithoutStep = 100000;
    std::int64_t done = 0;
    int idle = 0;
    while (done < count) {
        // Tested before every frame, because a frame may itself stop the clock. Without this the
        // loop would go on through all the idle frames allowed below before giving up.
        if (world_.time().timeScale() <= 0.0f)
            return StepOutcome::error("the time scale is 0, so no physics steps run (" + std::to_string(done) +
                                      " of " + std::to_string(count) + " steps ran)");
        std::uint64_t before = world_.time().fixedStepCount();
        advance();
        std::uint64_t after = world_.time().fixedStepCount();
        // Counts idle frames in a row; one physics step starts the count again. At a small time
        // scale many frames may pass between steps, which is not an error.
        idle = after == before ? idle + 1 : 0;
        if (idle >= kFramesWithoutStep)
            return StepOutcome::error("the time scale is so small that no physics step ran in " +
                                      std::to_string(kFramesWithoutStep) + " frames");
        // One frame may run several steps. With 4 of 5 done and a frame that runs two, only the
        // first is counted and afterStep is not called for the other. Calls for steps of the same
        // frame all see the world as it is at the end of that frame.
        for (std::uint64_t k = before; k < after && done < count; ++k) {
            ++done;
            if (afterStep) afterStep();
        }
    }
    return StepOutcome::done();
}

void printScenarioProblems(const Scenario& scenario, std::ostream& out) {
    for (const ScenarioProblem& p : scenario.problems)
        out << scenario.file << ":" << p.line << ": " << p.message << "\n";
    out << "FAIL " << scenario.file << ": " << scenario.problems.size()
        << (scenario.problems.size() == 1 ? " line is" : " lines are") << " not a command; nothing ran\n";
}

ScenarioReport runScenario(const Scenario& scenario, World& world, const ObjectIds& ids, std::ostream& out,
                           bool verbose, const ScenarioHooks& hooks) {
    ScenarioReport report;
    const std::string& file = scenario.file;
    if (!scenario.problems.empty()) {
        printScenarioProblems(scenario, out);
        // This is what makes passed() false here, as no step has run and the other counts are 0.
        report.stoppedAtLine = scenario.problems.front().line;
        return report;
    }

    // An error line fails the file unless a line of the file, before or after it, allows it.
    std::vector<std::string> allowed;
    for (const ScenarioStep& step : scenario.steps)
        if (!step.allowsLog.empty()) allowed.push_back(step.allowsLog);
    auto isAllowed = [&](const std::string& text) {
        for (const std::string& a : allowed)
            if (text.find(a) != std::string::npos) return true;
        return false;
    };
    // The sink below reads `line` by reference, so each log message carries the line of the step
    // running when it was written.
    int line = 0;
    int logErrors = 0;
    world.log().setSink([&](Log::Level level, const std::string& text) {
        if (hooks.log) hooks.log(level, text);
        bool error = level == Log::Level::Error;
        bool unexpected = error && !isAllowed(text);
        if (unexpected) ++logErrors;
        if (verbose || error)
            out << file << ":" << line << ": log " << toString(level) << ": " << text
                << (unexpected ? "  (not expected: fails the file)" : "") << "\n";
    });
    ScenarioRun run(world, ids, out, hooks.frame);
    for (const ScenarioStep& step : scenario.steps) {
        line = step.line;
        if (verbose) out << file << ":" << line << ": " << step.text << "\n";
        // The hook is told before the step runs, while the world is still as it was.
        if (step.changesWorld && hooks.outsideChange) hooks.outsideChange();
        StepOutcome outcome;
        try {
            outcome = step.run(run);
        } catch (const std::exception& e) {
            // Turning the exception into an outcome stops the run like any other error, with its
            // line reported, and still reaches the code that removes the sink.
            outcome = StepOutcome::error(std::string("internal error: ") + e.what());
        }
        ++report.steps;
        if (step.expectation) ++report.expectations;
        if (outcome.kind == StepOutcome::Kind::Failed) {
            ++report.failures;
            out << file << ":" << line << ": " << outcome.message << "\n";
        } else if (outcome.kind == StepOutcome::Kind::Error) {
            out << file << ":" << line << ": error: " << outcome.message << "\n";
            report.stoppedAtLine = line;
            break;
        }
    }
    // The sink refers to locals of this function, so a message logged after the return would reach
    // dead variables if it stayed.
    world.log().setSink({});
    report.logErrors = logErrors;

    if (report.passed()) {
        out << "PASS " << file << ": " << report.steps << " steps, " << report.expectations << " expectations\n";
    } else {
        out << "FAIL " << file << ":";
        if (report.failures)
            out << " " << report.failures << " of " << report.expectations << " expectations failed";
        if (report.stoppedAtLine)
            out << (report.failures ? ";" : "") << " stopped at line " << report.stoppedAtLine;
        if (report.logErrors)
            out << (report.failures || report.stoppedAtLine ? ";" : "") << " " << report.logErrors
                << (report.logErrors == 1 ? " error line" : " error lines") << " in the log not expected";
        out << "\n";
    }
    return report;
}

}  // namespace mb
