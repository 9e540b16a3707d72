#pragma once
// A snapshot of the game's run-wide values (level/RunWideValues.h and the statics of the same
// kind): the values that live for the whole run and survive scene loads (the player's health, the
// menu's "back from play" flag, the level timer's running flag, the level manager's instance). A
// replay that starts at a scene load in the middle of a run sets them as they were; a fresh run
// has them as at program start (a snapshot of its own defaults).

#include <cstdint>

namespace mb {

struct RunWideSnapshot {
    std::int32_t playerHP = 0;   // DamageManager.playerHP
    bool gameplayback = false;   // MainMenu.gameplayback
    bool starttimer = false;     // TimeController.starttimer
    bool operator==(const RunWideSnapshot&) const = default;
};

RunWideSnapshot takeRunWideSnapshot();
// Sets them (the level manager's instance is cleared: the scene that sets it loads next).
void restoreRunWideSnapshot(const RunWideSnapshot& values);

}  // namespace mb
