// The demo: the levels played on a store of its own, never the player's; the game handed back on
// the main menu with the player's store; levels without a good script skipped, not a crash.
#include "app/Demo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "app/Game.h"
#include "menus/MainMenu.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb {
namespace {

namespace fs = std::filesystem;

GameOptions options(const fs::path& assets) {
    GameOptions o;
    o.assetDir = assets;
    o.memoryPrefs = true;
    o.userSettings = false;
    return o;
}

TEST(Demo, PlaysOnItsOwnStoreAndHandsTheGameBackOnTheMainMenuWithThePlayersStore) {
    std::vector<std::string> log;
    Game game(options(MB_ASSET_DIR), [&](Log::Level, const std::string& line) { log.push_back(line); });
    std::string error;
    ASSERT_TRUE(game.openAssets(error)) << error;
    ASSERT_TRUE(game.loadFirstScene(error)) << error;
    World& world = game.world();
    Preferences& player = game.prefs();
    player.setInt("PP", 1);
    player.setInt("unlockedlevels", 3);
    player.setInt("Cash", 4321);
    player.setFloat("music", 0.25f);
    const std::vector<Preferences::Entry> before = player.entries();
    const bool adsOn = world.ads().enabled();

    Demo demo(game);
    EXPECT_EQ(&world.prefs(), &demo.store());
    EXPECT_FALSE(world.ads().enabled());
    // Until level 1 is won and paid for, in the demo's store.
    const bool done = demo.play(
        [&](float step) {
            world.frame(step);
            return demo.store().getInt("Cash") < 1000;
        },
        {});
    EXPECT_FALSE(done);
    EXPECT_EQ(demo.store().getInt("unlockedlevels"), 2);
    EXPECT_EQ(demo.store().getInt("PP"), 1);  // the demo accepted the notice on its own store
    EXPECT_FLOAT_EQ(demo.store().getFloat("music", 1.0f), 0.25f);  // with the player's sound
    EXPECT_EQ(player.entries(), before);

    demo.handBack();
    EXPECT_EQ(&world.prefs(), &player);
    EXPECT_EQ(world.ads().enabled(), adsOn);
    for (int k = 0; k < 3; ++k) world.frame(1.0f / 60.0f);
    EXPECT_EQ(world.activeSceneName(), "mainmenu");
    MainMenu* menu = world.findFirst<MainMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->cashtext.get(), nullptr);
    EXPECT_EQ(menu->cashtext->text(), "4321");
    EXPECT_TRUE(menu->mainmenu->activeSelf());  // the player's notice was accepted long ago
    EXPECT_EQ(player.entries(), before);
    EXPECT_NE(std::find(log.begin(), log.end(), "demo: the player takes over on the main menu"), log.end());
}

// A copy of the small test asset folder with three levels and the demo scripts given.
class DemoScripts : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("morphbot_demo_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::copy(fs::path(MB_TEST_DIR) / "app" / "files" / "assets", dir, fs::copy_options::recursive);
        std::ofstream(dir / "build.json") << R"({"scenes": ["smoke_test", "empty"], "levelCount": 3})";
        fs::create_directories(dir / "demo");
    }
    void TearDown() override { fs::remove_all(dir); }
    void script(const std::string& name, const std::string& text) { std::ofstream(dir / "demo" / name) << text; }
};

TEST_F(DemoScripts, ALevelWithoutAGoodScriptIsSkippedAndAStoppedOneIsLoggedAndTheNextFollows) {
    script("level01.txt", "seconds 0.5\nfly to the moon\n");        // not the scenario language
    script("level02.txt", "seconds 0.5\npress @no_such_button\n");  // stops at its second line
    // level03.txt is missing
    std::vector<std::string> log;
    Game game(options(dir), [&](Log::Level, const std::string& line) { log.push_back(line); });
    std::string error;
    ASSERT_TRUE(game.openAssets(error)) << error;
    ASSERT_TRUE(game.loadFirstScene(error)) << error;
    Demo demo(game);
    int frames = 0;
    EXPECT_TRUE(demo.play(
        [&](float step) {
            game.world().frame(step);
            return ++frames < 1000;
        },
        {}));
    EXPECT_EQ(demo.levelsSkipped(), 2);
    EXPECT_EQ(demo.levelsStopped(), 1);
    EXPECT_EQ(demo.levelsPlayed(), 0);
    EXPECT_EQ(frames, 30);
    auto logged = [&](const std::string& part) {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("demo: level 1 is skipped: ")) << ::testing::PrintToString(log);
    EXPECT_TRUE(logged("level01.txt:2: unknown command")) << ::testing::PrintToString(log);
    EXPECT_TRUE(logged("demo: level 2 stopped: ")) << ::testing::PrintToString(log);
    EXPECT_TRUE(logged("stopped at line 2")) << ::testing::PrintToString(log);
    EXPECT_TRUE(logged("demo: level 3 is skipped: its script ")) << ::testing::PrintToString(log);
}

// The lines of a file that do something: no comments, no blank lines, and (`plays`) no expectations.
std::vector<std::string> steps(const fs::path& file, bool plays) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        if (plays && line.compare(start, 7, "expect ") == 0) continue;
        out.push_back(line);
    }
    return out;
}

// Each level's demo is its playthrough without the expectations (scripts/demo-scripts.sh writes
// them), three seconds longer: a change to a playthrough reaches the demo. (A level without a demo
// script yet is skipped by the demo, with a line in the log.)
TEST(Demo, EachScriptIsItsLevelsPlaythroughWithoutTheExpectations) {
    int levels = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(MB_TEST_DIR) / "levels")) {
        const std::string name = e.path().filename().string();
        const fs::path demo = fs::path(MB_ASSET_DIR) / "demo" / name;
        if (!std::regex_match(name, std::regex(R"(level\d\d\.txt)")) || !fs::exists(demo)) continue;
        ++levels;
        std::vector<std::string> want = steps(e.path(), true);
        want.push_back("seconds 3");
        EXPECT_EQ(steps(demo, false), want) << demo << " differs from " << e.path() << ": run scripts/demo-scripts.sh";
    }
    EXPECT_GE(levels, 6);
}

}  // namespace
}  // namespace mb
