// Where the game finds its assets: the player's choice, then the installed layout beside the
// executable, then the source tree, tried on real folders in a temporary place.
#include "app/AssetLookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>

namespace mb {
namespace {

namespace fs = std::filesystem;

// A temporary folder with an installed game (usr/bin/morphbot, usr/share/morphbot/build.json), a
// portable unpacked one (portable/morphbot, portable/assets/build.json), a source tree
// (src/assets/build.json), a player's own folder (mine/build.json) and a folder without assets.
class AssetLookupTest : public ::testing::Test {
protected:
    // The process id in the name keeps test programs running at the same time apart, and removing
    // the folder first clears what a stopped run with the same id may have left.
    void SetUp() override {
        root = fs::temp_directory_path() / ("morphbot_assets_" + std::to_string(getpid()));
        fs::remove_all(root);
        for (const char* dir : {"usr/share/morphbot", "portable/assets", "src/assets", "mine", "empty"}) {
            fs::create_directories(root / dir);
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete before a search looks for it.
            if (std::string(dir) != "empty") std::ofstream(root / dir / "build.json") << "{}";
        }
        fs::create_directories(root / "usr/bin");
    }
    void TearDown() override { fs::remove_all(root); }

    // Sets up a search in which the source tree always exists, and leaves the command line for the
    // test to fill in. The executable is only a path: no such file is created. An empty name
    // leaves it unset.
    AssetSearch search(const std::string& executable, std::map<std::string, std::string> env = {}) {
        AssetSearch s;
        // The map is copied into the closure, because the returned search is used after the
        // parameter is gone.
        s.env = [env](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        };
        if (!executable.empty()) s.executable = root / executable;
        s.installedRelative = "../share/morphbot";
        s.compiledIn = (root / "src/assets").string();
        return s;
    }
    // Turns either outcome into one text to compare. fs::relative also resolves the "..", so
    // usr/bin/../share/morphbot reads as usr/share/morphbot.
    std::string found(const AssetSearch& s) {
        AssetFolder f = findAssetFolder(s);
        if (!f.dir) return "none: " + f.error;
        return fs::relative(*f.dir, root).string();
    }

    fs::path root;
};

TEST_F(AssetLookupTest, TakesThePlacesInOrder) {
    const std::string mine = (root / "mine").string();
    struct Row {
        const char* name;
        std::optional<std::string> commandLine;
        std::map<std::string, std::string> env;
        std::string executable;
        std::string expected;
    };
    // The source tree is there for all rows, so a row that expects another folder shows that this
    // place came before it. For build/morphbot neither share/morphbot nor build/assets exists,
    // which leaves src/assets.
    const Row rows[] = {
        {"installed", std::nullopt, {}, "usr/bin/morphbot", "usr/share/morphbot"},
        {"the command line wins", mine, {{"MORPHBOT_ASSETS", "/nowhere"}}, "usr/bin/morphbot", "mine"},
        {"then the environment", std::nullopt, {{"MORPHBOT_ASSETS", mine}}, "usr/bin/morphbot", "mine"},
        {"empty values count as not given", "", {{"MORPHBOT_ASSETS", ""}}, "usr/bin/morphbot", "usr/share/morphbot"},
        {"portable folder", std::nullopt, {}, "portable/morphbot", "portable/assets"},
        {"a build run in place", std::nullopt, {}, "build/morphbot", "src/assets"},
        {"no executable known", std::nullopt, {}, "", "src/assets"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AssetSearch s = search(row.executable, row.env);
        s.commandLine = row.commandLine;
        EXPECT_EQ(found(s), row.expected);
    }
}

TEST_F(AssetLookupTest, APlaceThePlayerNamedIsTheOnlyOneTried) {
    AssetSearch s = search("usr/bin/morphbot");
    s.commandLine = (root / "empty").string();
    EXPECT_EQ(found(s), "none: no game assets in --assets: " + (root / "empty").string() + " (no build.json there)");

    s = search("usr/bin/morphbot", {{"MORPHBOT_ASSETS", (root / "gone").string()}});
    EXPECT_EQ(found(s), "none: no game assets in MORPHBOT_ASSETS: " + (root / "gone").string() + " (no such folder)");
}

TEST_F(AssetLookupTest, WithNoAssetsAnywhereTheErrorNamesEveryPlace) {
    // From the folder "empty" neither ../share/morphbot nor assets exists, and the next line takes
    // away the source tree, so no place is left.
    AssetSearch s = search("empty/morphbot");
    s.compiledIn = (root / "gone").string();
    AssetFolder f = findAssetFolder(s);
    ASSERT_FALSE(f.dir);
    const fs::path bin = root / "empty";
    // Each place is looked for on its own, so the order in the message is not checked. The paths
    // are expected as they were joined, with the ".." still in them.
    for (const std::string& place :
         {"installed beside the executable: " + (bin / "../share/morphbot").string() + " (no such folder)",
          "beside the executable: " + (bin / "assets").string() + " (no such folder)",
          "the source tree it was built from: " + (root / "gone").string() + " (no such folder)",
          std::string("--assets PATH or MORPHBOT_ASSETS")})
        EXPECT_NE(f.error.find(place), std::string::npos) << f.error;
}

}  // namespace
}  // namespace mb
