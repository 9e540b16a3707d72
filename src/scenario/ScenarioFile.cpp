/*
 * Narrows the results of the scenario parser and runner to a pointer and a bool, so that callers
 * need not know their types.
 */
#include "scenario/ScenarioFile.h"

#include "scenario/Scenario.h"
#include "scenario/ScenarioRun.h"

namespace mb {

std::shared_ptr<const Scenario> readScenario(std::string_view text, const std::string& file, std::ostream& out) {
    auto scenario = std::make_shared<Scenario>(parseScenario(text, file));
    // A single problem rejects the whole scenario, so no step of it runs.
    if (scenario->problems.empty()) return scenario;
    printScenarioProblems(*scenario, out);
    return nullptr;
}

bool runScenarioIn(const Scenario& scenario, World& world, const ObjectIds& ids, std::ostream& out, bool verbose,
                   const ScenarioHooks& hooks) {
    return runScenario(scenario, world, ids, out, verbose, hooks).passed();
}

}  // namespace mb
