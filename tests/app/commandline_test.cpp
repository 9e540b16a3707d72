/*
 * Feeds argument lists, without a program name, to parseCommandLine and looks at the result, which
 * holds either a parsed command line or an error text. One table checks which command a valid line
 * selects, a second test checks that the values arrive unchanged, and a last table checks that bad
 * lines are refused for the expected reason. The cases share no state, so rows can be added or
 * moved freely. The tables join each row's arguments into one text, so that a failure shows the
 * line that caused it.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace mb {
namespace {

using Args = std::vector<std::string>;

// Only the selected command is compared here; a wrongly stored value would not fail these rows.
TEST(CommandLine, ReadsEachCommandAndItsOptions) {
    struct Case {
        Args args;
        AppCommand command;
    };
    // Many rows pin down which command wins when several options could choose one. Beside
    // --headless, a scenario, a replay, help and version each win over the headless run, while
    // --record and --demo leave the command as it was. Both "--name value" and "--name=value"
    // appear, and the words scenario and --scenario lead to the same command.
    const Case cases[] = {
        {{}, AppCommand::Play},
        {{"--scene", "gameplay", "--seed", "7"}, AppCommand::Play},
        {{"--screenshot", "shot.png", "--frames", "30"}, AppCommand::Play},
        {{"--headless"}, AppCommand::Headless},
        {{"--headless", "--frames", "0"}, AppCommand::Headless},
        {{"--headless", "--seconds=2.5", "--memory-prefs"}, AppCommand::Headless},
        {{"--headless", "--scenario", "a.txt", "b.txt"}, AppCommand::Scenario},
        {{"--scenario", "a.txt"}, AppCommand::Scenario},
        {{"scenario", "a.txt", "--seed", "3", "-v"}, AppCommand::Scenario},
        {{"prefs", "set", "Cash", "int", "500"}, AppCommand::Prefs},
        {{"--prefs", "p.db", "prefs", "list"}, AppCommand::Prefs},
        {{"check", "assets/scenes/gameplay.json"}, AppCommand::Check},
        {{"help"}, AppCommand::Help},
        {{"--headless", "-h"}, AppCommand::Help},
        {{"--window-size", "800x600"}, AppCommand::Play},
        {{"--version"}, AppCommand::Version},
        {{"--headless", "--version"}, AppCommand::Version},
        {{"--replay", "run.mbreplay"}, AppCommand::Replay},
        {{"--replay=run.mbreplay", "--headless", "--verbose"}, AppCommand::Replay},
        {{"--replay", "run.mbreplay", "--window-size", "800x600"}, AppCommand::Replay},
        {{"--record", "run.mbreplay"}, AppCommand::Play},
        {{"--headless", "--record", "run.mbreplay", "--frames", "60"}, AppCommand::Headless},
        {{"scenario", "a.txt", "--record", "a.mbreplay"}, AppCommand::Scenario},
        {{"--demo"}, AppCommand::Play},
        {{"--demo", "--frames", "600", "--screenshot", "d.png"}, AppCommand::Play},
        {{"--headless", "--demo", "--frames", "60", "--prefs", "p.db"}, AppCommand::Headless},
        {{"--demo", "--level", "11"}, AppCommand::Play},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        CommandLineResult r = parseCommandLine(c.args);
        // This has to be an ASSERT, because the next line reads through commandLine, which is
        // empty after a refusal. The first refused row therefore ends the test, and the rows after
        // it are not tried.
        ASSERT_TRUE(r.commandLine) << joined << ": " << r.error;
        EXPECT_EQ(r.commandLine->command, c.command) << joined;
    }
}

TEST(CommandLine, KeepsTheValues) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit number. Reading it as a signed number or
    // through a double would not keep it exactly.
    CommandLineResult r = parseCommandLine({"--headless", "--scene=gameplay", "--frames", "120", "--seed",
                                            "18446744073709551615", "--prefs", "/tmp/p.db", "--assets", "a"});
    ASSERT_TRUE(r.commandLine) << r.error;
    const CommandLine& cl = *r.commandLine;
    EXPECT_EQ(cl.scene, "gameplay");
    EXPECT_EQ(cl.frames, 120);
    // Only --frames was given, so seconds must stay unset rather than be worked out from the 120
    // frames.
    EXPECT_FALSE(cl.seconds);
    EXPECT_EQ(cl.seed, 18446744073709551615ull);
    EXPECT_EQ(cl.prefsPath, "/tmp/p.db");
    EXPECT_EQ(cl.assetDir, "a");

    // The -5 must stay a value of prefs set, although an unknown word with a dash, such as -x, is
    // refused elsewhere. The --prefs option is recognised even after these words: it and its path
    // go to prefsPath and do not show up in prefsArgs.
    r = parseCommandLine({"prefs", "set", "Cash", "int", "-5", "--prefs", "x.db"});
    ASSERT_TRUE(r.commandLine) << r.error;
    EXPECT_EQ(r.commandLine->prefsArgs, (Args{"set", "Cash", "int", "-5"}));
    EXPECT_EQ(r.commandLine->prefsPath, "x.db");

    r = parseCommandLine({"scenario", "a.txt", "b.txt"});
    ASSERT_TRUE(r.commandLine);
    // The files must keep the order in which they were written.
    EXPECT_EQ(r.commandLine->files, (Args{"a.txt", "b.txt"}));

    // Buttons to press in a windowed run, in order.
    r = parseCommandLine({"--press", "play", "--press=rightarrow", "--screenshot", "s.png", "--frames", "9"});
    ASSERT_TRUE(r.commandLine) << r.error;
    // Both ways of writing --press add to the same list. Unlike --scene, it may be given more than
    // once.
    EXPECT_EQ(r.commandLine->presses, (Args{"play", "rightarrow"}));
}

// Each row names a piece of the expected message, so rewording an error in the parser may mean
// changing rows here.
TEST(CommandLine, RefusesBadCommandLinesWithAReason) {
    struct Case {
        Args args;
        std::string error;
    };
    // Some rows look alike but guard different edges. In "--scene --headless" the second option
    // must not be swallowed as the scene's name. 99999999999999999999 has only digits but does not
    // fit in 64 bits, and 1e999 is beyond a double. "+-3" has two signs, and 1x1x1 has one part
    // too many. The rows with two options check pairs that are each fine alone but not together.
    const Case cases[] = {
        {{"--fast"}, "unknown option \"--fast\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "--headless"}, "--scene needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--headless", "--frames", "ten"}, "--frames needs a whole number of 0 or more, not \"ten\""},
        {{"--headless", "--frames", "-1"}, "--frames needs a whole number of 0 or more, not \"-1\""},
        {{"--headless", "--frames", "1.5"}, "--frames needs a whole number"},
        {{"--headless", "--frames", "99999999999999999999"}, "--frames needs a whole number"},
        {{"--headless", "--seconds", "nan"}, "--seconds needs a number of 0 or more, not \"nan\""},
        {{"--headless", "--seconds", "-2"}, "--seconds needs a number of 0 or more"},
        {{"--headless", "--seconds", "1e999"}, "--seconds needs a number"},
        {{"--seed", "-3"}, "--seed needs a whole number of 0 or more, not \"-3\""},
        {{"--seed", "+-3"}, "--seed needs a whole number"},
        {{"--headless", "--frames", "1", "--seconds", "1"}, "give --frames or --seconds, not both"},
        {{"--prefs", "a", "--memory-prefs"}, "give --prefs or --memory-prefs, not both"},
        {{"--scene", "a", "--scene", "b"}, "--scene is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--screenshot", "a.png", "--frames", "3"}, "--screenshot needs the window"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N or --seconds S"},
        {{"--headless", "--press", "play"}, "--press needs the window"},
        {{"--press"}, "--press needs a value"},
        {{"scenario", "a.txt", "--press", "play"}, "--screenshot are not used with them"},
        {{"--window-size", "800"}, "--window-size needs WIDTHxHEIGHT, each 64 to 16384, not \"800\""},
        {{"--window-size", "800x"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "10x600"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "800x-600"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size=1x1x1"}, "--window-size needs WIDTHxHEIGHT"},
        {{"--window-size", "800x600", "--window-size", "800x600"}, "--window-size is given twice"},
        {{"--headless", "--window-size", "800x600"}, "--window-size needs the window"},
        {{"--headless", "--scenario"}, "--scenario needs at least one file"},
        {{"scenario"}, "--scenario needs at least one file"},
        {{"scenario", "a.txt", "--frames", "3"}, "--frames"},
        {{"--scenario", "a.txt", "--scene", "gameplay"}, "--scene"},
        {{"check"}, "check needs at least one file"},
        {{"check", "a.json", "--seed", "1"}, "check takes only scene document files"},
        {{"--headless", "prefs", "list"}, "prefs takes only --prefs PATH"},
        {{"--headless", "gameplay"}, "unexpected argument \"gameplay\""},
        {{"--demo", "--demo"}, "--demo is given twice"},
        {{"--level", "3"}, "--level names the demo's first level: it goes with --demo"},
        {{"--demo", "--level", "0"}, "--level needs a level number of 1 or more, not \"0\""},
        {{"--demo", "--level", "x"}, "--level needs a level number"},
        {{"--demo", "--scene", "gameplay"}, "--scene, --press and --record are not used with --demo"},
        {{"--demo", "--record", "d.mbreplay"}, "are not used with --demo"},
        {{"--demo", "--replay", "d.mbreplay"}, "--demo plays the game's levels on its own"},
        {{"--demo", "--scenario", "a.txt"}, "--demo plays the game's levels on its own"},
        {{"--demo", "check", "a.json"}, "--demo plays the game's levels on its own"},
        {{"play"}, "unexpected argument \"play\""},
        {{"--replay"}, "--replay needs a value"},
        {{"--replay", "a", "--replay", "b"}, "--replay is given twice"},
        {{"--replay", "a", "--record", "b"}, "--replay plays a recording on its own"},
        {{"--replay", "a", "--scenario", "b.txt"}, "--replay plays a recording on its own"},
        {{"scenario", "b.txt", "--replay", "a"}, "--replay plays a recording on its own"},
        {{"--replay", "a", "--scene", "gameplay"}, "a replay brings its own scene"},
        {{"--replay", "a", "--prefs", "p.db"}, "a replay brings its own scene"},
        {{"--replay", "a", "--headless", "--window-size", "800x600"}, "--window-size needs the window"},
        {{"scenario", "a.txt", "b.txt", "--record", "r"}, "--record records one scenario file, not 2"},
        {{"check", "a.json", "--record", "r"}, "--record records a run of the game"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        CommandLineResult r = parseCommandLine(c.args);
        // EXPECT is enough here, as nothing is read through commandLine, so one failing row does
        // not keep the others from running.
        EXPECT_FALSE(r.commandLine) << joined;
        // The row's text may stand anywhere in the message. The row that holds just "--frames"
        // passes with any error naming that option, while longer rows also pin the wording and the
        // quoted value.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << joined << "\n  error: " << r.error;
    }
}

}  // namespace
}  // namespace mb
