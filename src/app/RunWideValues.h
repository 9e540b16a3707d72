#pragma once
// The game's run-wide values: the statics that live for the whole run and survive scene loads
// (the player's health, the menu's "back from play" flag, the level timer's running flag, the
// level manager's instance). A replay that starts at a scene load in the middle of a run sets
// them as they were; a fresh run has them as at program start.

#include <cstdint>

namespace mb {

struct RunWideValues {
    std::int32_t playerHP = 0;   // DamageManager.playerHP
    bool gameplayback = false;   // MainMenu.gameplayback
    bool starttimer = false;     // TimeController.starttimer
    bool operator==(const RunWideValues&) const = default;
};

RunWideValues currentRunWideValues();
// Sets them (the level manager's instance is cleared: the scene that sets it loads next).
void setRunWideValues(const RunWideValues& values);

}  // namespace mb
