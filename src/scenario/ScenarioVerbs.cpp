// The verbs of scenario files: the table of every verb's reader, by family, and the reading of one
// line. docs/scenarios.md describes them for designers.
#include <map>
#include <set>

#include "platform/Printable.h"
#include "scenario/BodyVerbs.h"
#include "scenario/CombatVerbs.h"
#include "scenario/ExpectVerbs.h"
#include "scenario/FlightVerbs.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioAutopilot.h"
#include "scenario/ScenarioInputVerbs.h"
#include "scenario/ScenarioPlayVerbs.h"
#include "scenario/TimeVerbs.h"
#include "scenario/VerbWords.h"
#include "scenario/WorldVerbs.h"

namespace mb {
namespace {

using VerbParse = bool (*)(const Words& args, ScenarioStep& step, std::string& error);

// Built on the first call and kept from then on. The map is sorted, so the list of commands in the
// error for an unknown one begins in alphabetical order. The lambdas capture nothing, which lets
// them stand as plain function pointers beside the other readers.
const std::map<std::string, VerbParse>& verbs() {
    static const std::map<std::string, VerbParse> table = {
        {"seed", verbSeed},
        {"pref", verbPref},
        {"load", verbLoad},
        {"press", verbPress},
        {"call", verbCall},
        {"slider", verbSlider},
        {"move", verbMove},
        {"activate", [](const Words& a, ScenarioStep& s, std::string& e) { return verbActivate(a, s, e, true); }},
        {"deactivate", [](const Words& a, ScenarioStep& s, std::string& e) { return verbActivate(a, s, e, false); }},
        {"trigger", verbTrigger},
        {"frames", verbFrames},
        {"seconds", verbSeconds},
        {"steps", verbSteps},
        {"timescale", verbTimescale},
        {"set", verbSet},
        {"show", verbShow},
        {"expect", verbExpect},
        {"log", verbLog},
        {"allow", verbAllow},
        {"drive", verbDrive},
        {"walk", verbWalk},
        {"jump", verbJump},
        {"mark", verbMark},
        {"driver", verbDriver},
        {"key", verbKey},
        {"hold", verbHold},
        {"tap", verbTap},
        {"mouse", verbMouse},
        {"input", verbInputAction},
        {"stick", verbInputStick},
        {"flyto", verbFlyto},
        {"landat", verbLandat},
        {"airattack", verbAirattack},
    };
    return table;
}

}  // namespace

// The autopilot reader is asked first, then the combat reader, then the table. A name claimed by
// an earlier one never reaches a later one.
bool parseScenarioStep(const std::vector<ScenarioWord>& words, ScenarioStep& step, std::string& error) {
    if (words.empty()) {
        error = "an empty line has no command";
        return false;
    }
    const auto& table = verbs();
    if (!words[0].quoted) {
        // The flag tells whether a reader claimed the word, and `ok` counts only when it did. The
        // combat reader reuses the flag, so it is asked only while the flag is still false. A
        // claimed line returns here, whether read well or not, and skips the changesWorld rule at
        // the end.
        bool autopilot = false;
        Words rest(words.begin() + 1, words.end());
        bool ok = parseAutopilotStep(words[0].text, rest, step, error, autopilot);
        if (!autopilot) ok = parseCombatStep(words[0].text, rest, step, error, autopilot);
        if (autopilot) {
            if (!ok) error = words[0].text + ": " + error;
            return ok;
        }
    }
    // A quoted first word is never a command, even if its text matches one; it goes straight to
    // the error.
    auto it = words[0].quoted ? table.end() : table.find(words[0].text);
    if (it == table.end()) {
        std::string names;
        for (const auto& [n, f] : table) names += (names.empty() ? "" : ", ") + n;
        for (const std::string& n : autopilotVerbs()) names += ", " + n;
        for (const std::string& n : combatVerbs()) names += ", " + n;
        error = "unknown command " + quotedText(words[0].text) + " (commands: " + names + ")";
        return false;
    }
    Words args(words.begin() + 1, words.end());
    if (!it->second(args, step, error)) {
        error = it->first + ": " + error;
        // The reader may have set run before it failed, so it is cleared to leave no half-read
        // step that could be run.
        step.run = nullptr;
        return false;
    }
    // runScenario calls the outsideChange hook before steps with these names. Verbs that go
    // through the devices, such as key and tap, are not among them. A new table verb missing from
    // this set is taken as one that does not change the world from outside.
    static const std::set<std::string> outside = {"seed",       "pref",      "load",    "call", "move",
                                                  "activate",   "deactivate", "trigger", "set",  "timescale",
                                                  "drive",      "driver",     "walk",    "jump"};
    step.changesWorld = outside.count(it->first) > 0;
    return true;
}

}  // namespace mb
