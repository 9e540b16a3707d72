/*
 * Reads three game statics into one value and writes them back.
 */
#include "app/RunWideValues.h"

#include "combat/DamageManager.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "menus/MainMenu.h"

namespace mb {

// Filled by position, so the order must follow the struct's fields; two swapped bools would
// compile unnoticed.
RunWideValues currentRunWideValues() {
    return {DamageManager::playerHP, MainMenu::gameplayback, TimeController::starttimer};
}

void setRunWideValues(const RunWideValues& values) {
    DamageManager::playerHP = values.playerHP;
    MainMenu::gameplayback = values.gameplayback;
    TimeController::starttimer = values.starttimer;
    levelmanager::instance.reset();
}

}  // namespace mb
