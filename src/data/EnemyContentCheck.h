#pragma once
// Checks of a built play scene's enemies, run by `morphbot check` with the level checks
// (LevelContentCheck.h), read through the registry:
//
// - An enemy (an object with a sentry's `enemywatch` or an enemy death hook `EnemyOnDead`, or
//   tagged "enemy"; a spawner's template) must carry a health component (`DamageManager`): else it
//   can be neither destroyed nor counted as a target.
// - A sentry (`enemywatch`) watches entries 0, 1 and 2 of its `target` list: all three must link an
//   object (the robot, the beast and the car). A level file can't link the play scene's forms: the
//   scene's instance of the level sets the list.
//
// Each problem names the level file (or the scene's own file for what is outside every level)
// and the object.

#include <string>
#include <vector>

#include "data/Diagnostic.h"

namespace mb {

class GameObject;
class World;
struct PlaySceneLevels;

// What a mission set-up's enemies can deliver as targets: one per enemy that can be destroyed;
// `unlimited` when a spawner tops up copies that can be destroyed.
struct EnemyDelivery {
    int count = 0;
    bool unlimited = false;
};
EnemyDelivery enemyDelivery(GameObject& setUp);

// `file` is the scene's file; levels' files are found beside its folder (levels/levelNN.json).
std::vector<Diagnostic> checkEnemies(World& world, const std::string& file, const PlaySceneLevels& scene);

// The file of level `index` (0-based) of the scene `file`: "assets/levels/level07.json" for
// index 6 of "assets/scenes/gameplay.json".
std::string levelFileOf(const std::string& file, int index);

}  // namespace mb
