// The settings files: the shipped defaults, the player's own file over them, and files or values
// that are unusable (logged and skipped, nothing lost).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "TempFolder.h"
#include "engine/prefs/SettingsFile.h"
#include "platform/GameSettings.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

// Follows settings from their files into GameSettings. settingsFiles gives the files in reading
// order, and readSettingsFile lays each one over what is already set, so a later file wins;
// readSettingsText does the same from a string. The tests that read settings look at the values,
// at the result and at the World's log, since what is skipped must be reported without disturbing
// what was set before. This helper creates the parent folder and closes the file before it
// returns, so the text can be read back at once.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The lambda holds its own copy of the map, so the lookup stays valid after the parameter is gone.
EnvLookup envOf(std::map<std::string, std::string> vars) {
    return [vars](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(SettingsFiles, TheShippedFileThenThePlayersOwnConfigFolder) {
    const fs::path assets = "/opt/morphbot/assets";
    EXPECT_EQ(settingsFiles(assets, envOf({{"XDG_CONFIG_HOME", "/home/p/cfg"}, {"HOME", "/home/p"}})),
              (std::vector<fs::path>{assets / "settings.json", "/home/p/cfg/morphbot/settings.json"}));
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
    EXPECT_EQ(settingsFiles(assets, envOf({{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/p"}})),
              (std::vector<fs::path>{assets / "settings.json", "/home/p/.config/morphbot/settings.json"}));
    // With neither variable set there is no place for a player's file, and the shipped one is left
    // alone in the list.
    EXPECT_EQ(settingsFiles(assets, envOf({})), (std::vector<fs::path>{assets / "settings.json"}));
}

TEST(SettingsFiles, ThePlayersFileOverridesOnlyWhatItGives) {
    test::TempFolder dir;
    World world;
    GameSettings settings(world);
    Log& log = world.log();
    write(dir / "shipped.json", R"({"storePage": "https://a.example/store", "privacyPolicy": "https://a.example/p", "ads": "on"})");
    write(dir / "own.json", R"({"privacyPolicy": "https://b.example/p", "ads": "off"})");
    // The order of these reads is the precedence. The second file replaces privacyPolicy and ads,
    // while storePage keeps the shipped value because own.json doesn't mention it.
    EXPECT_TRUE(readSettingsFile(dir / "shipped.json", settings, log));
    EXPECT_TRUE(readSettingsFile(dir / "own.json", settings, log));
    // A file that does not exist counts as read and logs nothing: a player need not have one.
    EXPECT_TRUE(readSettingsFile(dir / "missing.json", settings, log));
    EXPECT_EQ(settings.text(GameSettings::kStorePage), "https://a.example/store");
    EXPECT_EQ(settings.text(GameSettings::kPrivacyPolicy), "https://b.example/p");
    EXPECT_FALSE(adsAllowed(settings));
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST(SettingsFiles, UnusableFilesAndValuesAreLoggedAndSkipped) {
    test::TempFolder dir;
    World world;
    GameSettings settings(world);
    // Set beforehand, so the test can tell a value that was kept from one that was cleared or
    // replaced.
    settings.set(GameSettings::kStorePage, "https://kept.example");
    // The closing brace is missing. The storePage pair before that point is complete, yet nothing
    // may be taken from a file that does not parse.
    write(dir / "broken.json", R"({"storePage": "https://lost.example")");
    write(dir / "list.json", R"(["https://x.example"])");
    write(dir / "values.json", R"({"storePage": 7, "developerPage": "https://dev.example", "colour": "red"})");
    EXPECT_FALSE(readSettingsFile(dir / "broken.json", settings, world.log()));
    EXPECT_FALSE(readSettingsFile(dir / "list.json", settings, world.log()));
    // A bad value costs only itself: the number for storePage and the unknown "colour" are
    // skipped, developerPage is applied, and the file still counts as read.
    EXPECT_TRUE(readSettingsFile(dir / "values.json", settings, world.log()));
    EXPECT_EQ(settings.text(GameSettings::kStorePage), "https://kept.example");
    EXPECT_EQ(settings.text(GameSettings::kDeveloperPage), "https://dev.example");
    EXPECT_FALSE(settings.has("colour"));
    // One line each for broken.json, list.json, the storePage that is a number, and the unknown
    // "colour".
    EXPECT_EQ(world.log().lines().size(), 4u);
    EXPECT_TRUE(adsAllowed(settings));  // not given: ads on
}

// A FIFO hung the game before its window opened; a link to /dev/zero grew it past 2.5 GB.
TEST(SettingsFiles, WhatIsNotASettingsFileIsNamedAndSkippedAtOnce) {
    test::TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    // The link is followed, so the message speaks of the device it leads to.
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_directory(dir / "folder.json");
    // Well-formed JSON with a known key, so size is the one reason to refuse it. The text around
    // the filler is 9 characters before and 2 after, which gives 1048576 + 11 = 1048587 bytes, the
    // number expected below.
    write(dir / "huge.json", "{\"ads\": \"" + std::string(kMaxSettingsBytes, 'x') + "\"}");
    struct Case {
        const char* name;
        const char* said;
    };
    const Case cases[] = {
        {"fifo.json", "fifo.json is a FIFO (named pipe), not a file; it is skipped"},
        {"zero.json", "zero.json is a device, not a file; it is skipped"},
        {"folder.json", "folder.json is a folder, not a file; it is skipped"},
        {"huge.json", "huge.json is 1048587 bytes, more than the limit of 1048576; it is skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new World for each case keeps the count of log lines at one.
        World world;
        GameSettings settings(world);
        // "off" differs from what holds when ads is not given, so falling back to the default
        // would show.
        settings.set(GameSettings::kAds, "off");
        EXPECT_FALSE(readSettingsFile(dir / c.name, settings, world.log()));
        ASSERT_EQ(world.log().lines().size(), 1u);
        EXPECT_NE(world.log().lines()[0].text.find(c.said), std::string::npos) << world.log().lines()[0].text;
        EXPECT_EQ(settings.text(GameSettings::kAds), "off");  // kept
    }
}

// A settings file of 100 MB of unknown keys wrote 6.3 million warnings (a 0.9 GB log).
TEST(SettingsFiles, UnknownKeysAreToldInOneLine) {
    World world;
    GameSettings settings(world);
    std::string text = "{\"ads\": \"off\"";
    for (int i = 0; i < 50000; ++i) text += ", \"k" + std::to_string(i) + "\": 1";
    // The JSON escape puts a real newline into this key. The log must show it as a backslash and
    // an n, so that a key can't begin a log line of its own.
    text += ", \"evil\\n2026-12-23 error: forged\": 1}";
    EXPECT_TRUE(readSettingsText(text, "own.json", settings, world.log()));
    ASSERT_EQ(world.log().lines().size(), 1u);
    // 50000 numbered keys and the last one make 50001; five are named, which leaves 49996. The
    // names come in text order, not file order: the key written last stands first, and "k10" comes
    // before "k2".
    EXPECT_EQ(world.log().lines()[0].text,
              "settings: own.json: 50001 unknown settings are skipped: \"evil\\n2026-12-23 error: forged\", \"k0\", "
              "\"k1\", \"k10\", \"k100\" and 49996 more");
    EXPECT_FALSE(adsAllowed(settings));
}

// Reads the real settings.json from the asset folder, so a mistyped address there fails here. It
// also requires that the shipped file leaves ads allowed.
TEST(SettingsFiles, TheShippedSettingsAreWebAddresses) {
    World world;
    GameSettings settings(world);
    ASSERT_TRUE(readSettingsFile(fs::path(MB_ASSET_DIR) / "settings.json", settings, world.log()));
    for (const char* key : {GameSettings::kStorePage, GameSettings::kDeveloperPage, GameSettings::kPrivacyPolicy})
        EXPECT_TRUE(Application::isWebAddress(settings.text(key))) << key;
    EXPECT_TRUE(adsAllowed(settings));
}

}  // namespace
}  // namespace mb
