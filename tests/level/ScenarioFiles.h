#pragma once
// Runs a scenario file on the shipped assets as a fresh run of the game would: the run-wide values
// as at program start. The exit status and everything the run printed.
#include <filesystem>
#include <sstream>
#include <string>

#include "app/ScenarioCommand.h"
#include "combat/DamageManager.h"
#include "level/TimeController.h"
#include "level/levelmanager.h"
#include "menus/MainMenu.h"

namespace mb::test {

struct ScenarioFileRun {
    int status = 0;
    std::string output;
};

inline ScenarioFileRun runShippedScenario(const std::filesystem::path& file) {
    DamageManager::playerHP = 0;
    MainMenu::gameplayback = false;
    TimeController::starttimer = false;
    levelmanager::instance.reset();
    ScenarioOptions options;
    options.assetDir = MB_ASSET_DIR;
    std::ostringstream out, err;
    int status = runScenarioFile(file.string(), options, out, err);
    return {status, out.str() + err.str()};
}

}  // namespace mb::test
