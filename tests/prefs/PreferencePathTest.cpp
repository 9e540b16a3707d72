// Where the preferences file lives: the command line first, then MORPHBOT_PREFS, then the
// per-user data folder.

#include <gtest/gtest.h>

#include <map>

#include "engine/prefs/PreferencePath.h"

namespace mb {
namespace {

// Runs a table of cases through resolvePreferencePath and compares the path that comes back. Each
// row supplies the command-line value and its own map of environment variables, which the test
// hands over as a lookup function instead of changing the variables of the process. An absent
// optional means "not given" on the input side and "no path to be had" on the expected side.
struct Row {
    const char* name;
    std::optional<std::string> commandLine;
    std::map<std::string, std::string> env;
    std::optional<std::string> expected;
};

// Sets every variable the rows use, each to a different root, so the start of the resulting path
// shows which source won. It stands before kRows because the rows copy it while they are
// initialised.
const std::map<std::string, std::string> kAll = {
    {"MORPHBOT_PREFS", "/env/prefs.db"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}};

// Empty values fall through to the next source. A relative path is kept from the command line but
// not from XDG_DATA_HOME: "xdg" gives the path under HOME.
const Row kRows[] = {
    {"CommandLineWinsOverEverything", "/cli/prefs.db", kAll, "/cli/prefs.db"},
    {"RelativeCommandLineIsKept", "saves/prefs.db", kAll, "saves/prefs.db"},
    {"EmptyCommandLineCountsAsNotGiven", "", kAll, "/env/prefs.db"},
    {"EnvironmentWinsOverDataFolder", std::nullopt, kAll, "/env/prefs.db"},
    {"EmptyEnvironmentCountsAsNotSet", std::nullopt,
     {{"MORPHBOT_PREFS", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}}, "/xdg/morphbot/prefs.sqlite3"},
    {"XdgDataHome", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}}, "/xdg/morphbot/prefs.sqlite3"},
    {"RelativeXdgDataHomeIsIgnored", std::nullopt, {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/ann"}},
     "/home/ann/.local/share/morphbot/prefs.sqlite3"},
    {"EmptyXdgDataHomeIsIgnored", std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}},
     "/home/ann/.local/share/morphbot/prefs.sqlite3"},
    {"HomeAlone", std::nullopt, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/morphbot/prefs.sqlite3"},
    {"NoPlaceAtAll", std::nullopt, {}, std::nullopt},
    {"EmptyHomeIsNoPlace", std::nullopt, {{"HOME", ""}}, std::nullopt},
};

TEST(PreferencePath, Priorities) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // An unset variable gives nullopt and an empty one gives "", so the rows for empty values
        // test a different case from the rows that leave the variable out.
        const EnvLookup env = [&row](const std::string& name) -> std::optional<std::string> {
            const auto it = row.env.find(name);
            if (it == row.env.end()) return std::nullopt;
            return it->second;
        };
        const auto path = resolvePreferencePath(row.commandLine, env);
        const std::optional<std::string> text = path ? std::optional(path->string()) : std::nullopt;
        EXPECT_EQ(text, row.expected);
    }
}

}  // namespace
}  // namespace mb
