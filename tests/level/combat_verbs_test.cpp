// The autopilot's fighting verbs on the play scene: what they do when they can, and the error
// that names why when they can't (a target that can't be hurt, a form with one weapon, the
// player at the wheel).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "ScenarioFiles.h"

namespace mb::test {
namespace {

namespace fs = std::filesystem;

ScenarioFileRun runText(const std::string& name, const std::string& text) {
    const fs::path file = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(file) << text;
    ScenarioFileRun run = runShippedScenario(file);
    fs::remove(file);
    return run;
}

const char* kLevel7 =
    "pref set selectedlevel int 7\n"
    "load gameplay\n"
    "press \"HUD/Mission Panel/Start\"\n";

TEST(CombatVerbs, AimTurnsTheViewOntoTheTargetWithoutFiring) {
    ScenarioFileRun run = runText("aim", std::string(kLevel7) +
                                             "aim @level7/gatee\n"
                                             "expect text @combathud/ammo == \"60\"\n");
    // The gate post can't be hurt, but it can be aimed at (the verb fails when the crosshair does
    // not come onto it); nothing was fired.
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(CombatVerbs, SayWhyTheyCannotFight) {
    struct Case {
        const char* name;
        std::string lines;
        const char* error;
    };
    const Case cases[] = {
        {"unhurt", std::string(kLevel7) + "attack @level7/gatew\n", "@level7/gatew cannot be hurt (it has no DamageManager)"},
        {"bite", std::string(kLevel7) + "form beast\nweapon next\n", "did not change the weapon"},
        {"wheel",
         "pref set selectedlevel int 1\nload gameplay\npress \"HUD/Mission Panel/Start\"\nenter @level1/truck0\n"
         "attack @level1/truck0\n",
         "the player is at the wheel of a vehicle"},
        {"gone", std::string(kLevel7) + "attack @level8/sentry\n", "@level8/sentry is not there"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioFileRun run = runText(c.name, c.lines);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(c.error), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace mb::test
