#pragma once
// The `morphbot` command line.
//
//   morphbot [OPTIONS]                         the game in a window
//   morphbot --headless [OPTIONS]              the game without window or sound
//   morphbot --headless --scenario FILE...     run scenario files (also: morphbot scenario FILE...)
//   morphbot --replay FILE [--headless]        play a recording back and compare it
//   morphbot --demo [--headless]               the demo: the levels played by the autopilot
//   morphbot prefs list|get|set|reset ...      look at or edit the stored preferences
//   morphbot check FILE...                     validate scene documents
//   morphbot help | --help | -h
//   morphbot --version                         the version of this build
//
// Options: --scene NAME, --frames N | --seconds S, --seed N, --prefs PATH | --memory-prefs,
// --assets PATH, --screenshot FILE and --window-size WxH (window only), --press ID (window only,
// repeatable: press the scene's button of that id, one a frame after the first), --record FILE
// (the game, headless or one scenario file), --demo and --level N (the demo's first level), --verbose.
// "--name=value" works too.
// Parsing never throws: a bad command line gives an error message for the user.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mb {

enum class AppCommand { Play, Headless, Scenario, Replay, Prefs, Check, Help, Version };

struct WindowSize {
    int width = 0, height = 0;
};

struct CommandLine {
    AppCommand command = AppCommand::Play;
    std::optional<std::string> scene;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> prefsPath;
    bool memoryPrefs = false;
    std::optional<std::string> assetDir;
    std::optional<std::string> screenshot;
    std::vector<std::string> presses;    // scene ids of buttons to press, in order
    std::optional<WindowSize> windowSize;  // --window-size WxH, in screen points
    std::optional<std::string> record;     // --record FILE: the run, for replay
    std::optional<std::string> replay;     // --replay FILE
    bool headless = false;                 // --replay with --headless
    bool demo = false;                     // --demo: the demo, in a window or headless
    std::optional<int> level;              // --level N: the level the demo starts with
    bool verbose = false;
    std::vector<std::string> files;      // scenario or check files
    std::vector<std::string> prefsArgs;  // the words after "prefs"
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;  // set when the command line is good
    std::string error;                       // why it is not, for the user
};

// `args` are the arguments after the program name.
CommandLineResult parseCommandLine(const std::vector<std::string>& args);

// The usage text printed for help and after a bad command line.
std::string usageText();

}  // namespace mb
