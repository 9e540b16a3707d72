// The scenario file parser: any bytes as a scenario file. Every line is split into words and read
// by its verb; nothing runs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scenario/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mb::Scenario s = mb::parseScenario(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    for (const mb::ScenarioProblem& p : s.problems)
        if (p.line <= 0 || p.message.empty()) __builtin_trap();
    for (const mb::ScenarioStep& step : s.steps)
        if (!step.run) __builtin_trap();  // a step that was read must do something
    return 0;
}
