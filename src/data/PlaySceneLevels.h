#pragma once
// The levels of a built play scene as the checks of `morphbot check` see them, read through the
// registry (the checks know no game component by its class): the level manager's per-level
// lists, which level's mission set-up holds an object, and the objective zones.

#include <cstdint>
#include <string>
#include <vector>

#include "data/Diagnostic.h"

namespace mb {

class Component;
class GameObject;
class World;

struct PlaySceneLevels {
    Component* manager = nullptr;        // the scene's levelmanager; none: not a play scene
    std::vector<GameObject*> levels;     // mission set-ups, by level - 1 (entries may be null)
    std::vector<std::int32_t> targets;   // target counts
    std::vector<GameObject*> markers;    // start markers
    std::vector<GameObject*> forms;      // the player's forms

    static PlaySceneLevels read(World& world);
    // The level (index) whose mission set-up holds the object; -1 for none (the city).
    int levelOf(const GameObject& o) const;
    // Whether the object is (part of) one of the player's forms.
    bool isForm(const GameObject& o) const;
};

// A problem of the built scene of `file` as a whole (no line or path to point at).
Diagnostic sceneProblem(const std::string& file, std::string message);

// A component of the registered type (derived types count) on the object.
bool hasComponentNamed(const GameObject& o, const char* typeName);
// The object carries one of the objective zones that count a target (level1, level2, levelplane,
// CarDetection2, truckDetection, CarDetection, CarDetection1).
bool isObjectiveZone(const GameObject& o);

}  // namespace mb
