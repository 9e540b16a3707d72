// assets.json and build.json: the game's own files, and problems in them.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/AssetFiles.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"
#include "platform/Material.h"

namespace mb {
namespace {

// The tests put the text of both settings files through JsonDocument::parse and then through
// readAssetFile or readBuildFile. Each reader fills the object it is handed and adds its problems
// to the same list the parser writes to. The first test instead lets a SceneLibrary read the
// game's own folder. The others use inline text, where a bad entry must give exactly one
// diagnostic.
TEST(AssetFiles, TheGamesSettingsReadWithoutProblems) {
    // Building the library fills this object, so the clip and material lookups below ask `assets`
    // and not the library.
    Assets assets;
    SceneLibrary library(MB_ASSET_DIR, assets);
    for (const Diagnostic& d : library.problems()) ADD_FAILURE() << d.toString();
    // The menu scene is loaded first; the play scene follows it.
    ASSERT_GE(library.buildList().size(), 2u);
    // The size assertion above ends the test when it fails, so both indexes are in range here.
    EXPECT_EQ(library.buildList()[0], "mainmenu");
    EXPECT_EQ(library.buildList()[1], "gameplay");
    EXPECT_GT(library.levelCount(), 5);  // the second mode opens after five levels
    for (const char* clip : {"click", "typing", "hit", "explosion", "horn", "engine", "music"})
        EXPECT_TRUE(assets.clip(clip)) << clip;
    EXPECT_GE(assets.materialNames().size(), 12u);
}

TEST(AssetFiles, EntriesAreReadWithTheirValues) {
    std::vector<Diagnostic> diags;
    auto doc = JsonDocument::parse("assets.json", R"({
      "clips": [{"name": "boom", "length": 1.5}],
      "materials": [{"name": "glow", "color": [0.1, 0.2, 0.3], "emission": "#ff000080"}, {"name": "plain"}],
      "textures": [{"name": "logo"}]})", diags);
    ASSERT_TRUE(doc);
    Assets assets;
    readAssetFile(*doc, assets, diags);
    EXPECT_TRUE(diags.empty());
    EXPECT_FLOAT_EQ(assets.clip("boom")->length(), 1.5f);
    // Three numbers leave the alpha at 1.
    EXPECT_EQ(assets.material("glow")->color, (Color{0.1f, 0.2f, 0.3f, 1.0f}));
    EXPECT_FLOAT_EQ(assets.material("glow")->emission.r, 1.0f);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(assets.material("glow")->emission.a, 128.0f / 255.0f, 1e-6f);
    // A material without a color is opaque white.
    EXPECT_EQ(assets.material("plain")->color, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(assets.texture("logo"));
}

TEST(AssetFiles, ProblemsAreDiagnosticsAndTheGoodEntriesStay) {
    // `marker` is looked up by its first occurrence, so it has to be text that starts at the
    // reported place and nowhere earlier. For the repeated clip, `"a"}]` skips the first name,
    // which is followed by `},`, and lands on the second one at column 36.
    struct Case {
        const char* text;
        const char* fragment;
        const char* marker;
    };
    const Case cases[] = {
        {R"({"clips": [{"name": "a", "length": -1}]})", "clip \"a\" length: expected seconds (a number >= 0), found number -1", "-1"},
        {R"({"clips": [{"length": 1}]})", "a clip needs a name", "{\"length\""},
        {R"({"clips": [{"name": "a"}, {"name": "a"}]})", "the clip \"a\" is given twice", "\"a\"}]"},
        {R"({"materials": [{"name": "m", "color": [1, 1]}]})", "material \"m\" color: expected [r, g, b]", "[1, 1]"},
        {R"({"materials": [{"name": "m", "colour": [1, 1, 1]}]})", "unknown key \"colour\" in a material", "\"colour\""},
        {R"({"textures": "logo"})", "expected a list of textures, found string \"logo\"", "\"logo\""},
        {R"({"sounds": []})", "unknown key \"sounds\" in the asset file", "\"sounds\""},
    };
    for (const Case& c : cases) {
        std::vector<Diagnostic> diags;
        auto doc = JsonDocument::parse("assets.json", c.text, diags);
        ASSERT_TRUE(doc) << c.text;
        Assets assets;
        readAssetFile(*doc, assets, diags);
        // Exactly one problem: a second diagnostic for the same mistake fails here, and an empty
        // list ends the test before diags[0] is read.
        ASSERT_EQ(diags.size(), 1u) << c.text;
        EXPECT_NE(diags[0].message.find(c.fragment), std::string::npos) << diags[0].toString();
        EXPECT_EQ(std::make_pair(diags[0].line, diags[0].column), test::locate(c.text, c.marker)) << diags[0].toString();
    }
    // A bad entry is dropped as a whole, not kept with a default length, and the entry after it is
    // still read.
    std::vector<Diagnostic> diags;
    auto doc = JsonDocument::parse("assets.json", R"({"clips": [{"name": "bad", "length": "x"}, {"name": "good"}]})", diags);
    Assets assets;
    readAssetFile(*doc, assets, diags);
    EXPECT_EQ(diags.size(), 1u);
    EXPECT_FALSE(assets.clip("bad"));
    EXPECT_TRUE(assets.clip("good"));
}

TEST(AssetFiles, BuildSettingsGiveTheScenesAndTheLevelCount) {
    struct Case {
        const char* text;
        const char* fragment;  // empty: no problem
    };
    // The counts go just past the upper limit (1001), to the largest 32-bit int, and past what 64
    // bits hold. Each must give a diagnostic, not a wrapped or cut number.
    const Case cases[] = {
        {R"({"scenes": ["a", "b"], "levelCount": 4})", ""},
        {R"({"scenes": ["a", "a"]})", "the scene \"a\" is listed twice"},
        {R"({"scenes": "a"})", "expected a list of scene names"},
        {R"({"scenes": [""]})", "expected a scene name, found string \"\""},
        {R"({"scenes": [], "levelCount": 0})", "levelCount: expected the number of levels (an int from 1 to 1000), found number 0"},
        // A count of 2147483647 ended in std::bad_alloc, one of a million took 1.4 GB.
        {R"({"scenes": [], "levelCount": 1001})", "levelCount: expected the number of levels (an int from 1 to 1000)"},
        {R"({"scenes": [], "levelCount": 2147483647})", "levelCount: expected the number of levels"},
        {R"({"scenes": [], "levelCount": 99999999999999999999})", "levelCount: expected the number of levels"},
        {R"({"scenes": [], "levelCount": "12"})", "expected the number of levels"},
        {R"({"levelCount": 3})", "the build file needs \"scenes\""},
        {R"(["a", "b"])", "expected {\"scenes\": [...], \"levelCount\": n}"},
    };
    for (const Case& c : cases) {
        std::vector<Diagnostic> diags;
        auto doc = JsonDocument::parse("build.json", c.text, diags);
        // The case whose root is a list is valid JSON, so it passes here and is turned down by
        // readBuildFile.
        ASSERT_TRUE(doc);
        BuildSettings settings;
        readBuildFile(*doc, settings, diags);
        // The values below belong to the one case without a problem. A second such case would need
        // its own expected scenes and count in the table.
        if (!*c.fragment) {
            EXPECT_TRUE(diags.empty()) << c.text;
            EXPECT_EQ(settings.scenes, (std::vector<std::string>{"a", "b"}));
            EXPECT_EQ(settings.levelCount, 4);
            continue;
        }
        ASSERT_EQ(diags.size(), 1u) << c.text;
        EXPECT_NE(diags[0].message.find(c.fragment), std::string::npos) << diags[0].toString();
    }
}

}  // namespace
}  // namespace mb
