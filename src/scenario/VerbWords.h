#pragma once
// What the verbs of scenario files share: reading a verb's words when the file is read, and finding
// objects, components and fields when the step runs.

#include <cstdint>
#include <limits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Numbers.h"
#include "platform/Printable.h"
#include "platform/Reflection.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioCheck.h"
#include "scenario/ScenarioRun.h"

namespace mb {

using Words = std::vector<ScenarioWord>;
using Action = std::function<StepOutcome(ScenarioRun&)>;

// The most a step may ask for, so that no number in a file can hang a run (docs/scenarios.md).
constexpr std::int64_t kMaxFrames = 1'000'000;   // about 4.6 hours of game time
constexpr std::int64_t kMaxSteps = 500'000;      // 10,000 s of game time
constexpr double kMaxSeconds = 10'000;           // `seconds`, `drive` and `walk`

// Reads the words after a verb; on a problem, says it in `error` (for the file's error line).
struct Reader {
    const Words& words;  // the words after the verb
    std::string& error;

    bool count(std::size_t n, const char* usage) {
        if (words.size() == n) return true;
        error = std::string("usage: ") + usage;
        return false;
    }
    bool integer(std::size_t i, const char* what, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
        auto v = words[i].quoted ? std::nullopt : parseInteger(words[i].text);
        if (!v || *v < lo || *v > hi) {
            std::string range = hi == std::numeric_limits<std::int64_t>::max()
                                    ? " of " + std::to_string(lo) + " or more"
                                    : " from " + std::to_string(lo) + " to " + std::to_string(hi);
            error = std::string(what) + " must be a whole number" + range + ", not " + quotedText(words[i].text);
            return false;
        }
        out = *v;
        return true;
    }
    bool real(std::size_t i, const char* what, bool nonNegative, double& out) {
        auto v = words[i].quoted ? std::nullopt : parseReal(words[i].text);
        if (!v || (nonNegative && *v < 0)) {
            error = std::string(what) + " must be a number" + (nonNegative ? " of 0 or more" : "") + ", not " +
                    quotedText(words[i].text);
            return false;
        }
        out = *v;
        return true;
    }
    // A number from lo to hi.
    bool realIn(std::size_t i, const char* what, double lo, double hi, double& out) {
        if (!real(i, what, false, out)) return false;
        if (out < lo || out > hi) {
            error = std::string(what) + " must be from " + formatReal(lo) + " to " + formatReal(hi) + ", not " +
                    quotedText(words[i].text);
            return false;
        }
        return true;
    }
    bool vec3(std::size_t i, Vec3& out) {
        double xyz[3];
        for (int k = 0; k < 3; ++k)
            if (!real(i + static_cast<std::size_t>(k), k == 0 ? "x" : k == 1 ? "y" : "z", false, xyz[k])) return false;
        out = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])};
        return true;
    }
    // "Type.field" or "Type.field[2]", "Type.operation".
    bool member(std::size_t i, const char* what, std::string& type, std::string& name, std::optional<std::size_t>* index) {
        const std::string& t = words[i].text;
        std::size_t dot = t.find('.');
        std::string rest = dot == std::string::npos ? std::string() : t.substr(dot + 1);
        std::optional<std::size_t> idx;
        if (index && !rest.empty() && rest.back() == ']') {
            std::size_t open = rest.find('[');
            auto n = open == std::string::npos ? std::nullopt : parseUnsigned(rest.substr(open + 1, rest.size() - open - 2));
            if (!n) {
                error = "\"" + t + "\": a list entry is written [N], N a whole number of 0 or more";
                return false;
            }
            idx = static_cast<std::size_t>(*n);
            rest = rest.substr(0, open);
        }
        if (dot == 0 || dot == std::string::npos || rest.empty()) {
            error = "\"" + t + "\" must name " + what + " as Type." + what + " (e.g. levelmanager." +
                    (index ? "remaintargets" : "countfunt") + ")";
            return false;
        }
        type = t.substr(0, dot);
        name = rest;
        if (index) *index = idx;
        return true;
    }
};

// ---- finding things at run time ----

// A missing thing fails an expectation and stops an action.
StepOutcome missing(bool expectation, const std::string& why);

// Runs f(object) for the named object; a missing one fails an expectation and stops an action.
template <class F>
Action onObject(std::string ref, bool expectation, F f) {
    return [ref = std::move(ref), expectation, f = std::move(f)](ScenarioRun& run) -> StepOutcome {
        std::string why;
        GameObject* o = run.find(ref, why);
        if (!o) return missing(expectation, why);
        return f(run, *o);
    };
}

Component* componentOf(GameObject& o, const std::string& ref, const std::string& type, std::string& why);

template <class C>
C* uiOf(GameObject& o, const std::string& ref, const char* kind, std::string& why) {
    C* c = o.getComponent<C>();
    if (!c) why = ref + " has no " + kind;
    return c;
}

// A field's value for comparing: numbers, flags, texts and positions as they are; anything else
// (links, colours, clips, lists) as its text.
CheckValue checkValueOf(const FieldValue& v);

struct FieldAt {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
};

FieldAt fieldOf(GameObject& o, const std::string& ref, const std::string& type, const std::string& name,
                std::string& why);

// The value to write into a field of `type`, from the scenario's words.
std::optional<FieldValue> fieldValueFrom(const FieldType& type, const Words& value, std::string& why);

}  // namespace mb
