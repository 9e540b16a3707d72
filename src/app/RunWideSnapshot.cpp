/*
 * Copies three of the game's statics out and back in.
 */
#include "app/RunWideSnapshot.h"

#include "combat/DamageManager.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "menus/MainMenu.h"

namespace mb {

// The values are matched by position: keep the struct's order, as swapping the two flags would
// still compile.
RunWideSnapshot takeRunWideSnapshot() {
    return {DamageManager::playerHP, MainMenu::gameplayback, TimeController::starttimer};
}

void restoreRunWideSnapshot(const RunWideSnapshot& values) {
    DamageManager::playerHP = values.playerHP;
    MainMenu::gameplayback = values.gameplayback;
    TimeController::starttimer = values.starttimer;
    levelmanager::instance.reset();
}

}  // namespace mb
