#pragma once
// The scenario language as the rest of the program sees it: a scenario file's text read and checked,
// then run against a game's world. Everything else of the language stays inside src/scenario/.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace mb {

class GameObject;
class World;
struct Scenario;

// Finds an object of the loaded scene by its scene data id ("truck_a/cab"); null when none.
// Empty when the scene source keeps no ids.
using ObjectIds = std::function<GameObject*(const std::string& id)>;

// The scenario of `text` (named `file` in messages); null when it has lines that are not commands,
// which are then printed to `out` as "file:line: problem" with a FAIL line.
std::shared_ptr<const Scenario> readScenario(std::string_view text, const std::string& file, std::ostream& out);

// What a run tells the one who runs it.
struct ScenarioHooks {
    // Before a step that changes the world other than through the player's input.
    std::function<void()> outsideChange;
    // Runs each frame instead of world.frame (see ScenarioRun): the demo's draws it in its window.
    std::function<void(float step)> frame;
    // Gets every line of the game's log too, while the run has the log.
    Log::Sink log;
};

// Runs every step of the scenario in `world`, reporting to `out` (every log line too with
// `verbose`). True when every expectation held and every step could be carried out.
bool runScenarioIn(const Scenario& scenario, World& world, const ObjectIds& ids, std::ostream& out, bool verbose,
                   const ScenarioHooks& hooks = {});

}  // namespace mb
