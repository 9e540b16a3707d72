// `morphbot check FILE...`: output lines and exit status.

#include <sstream>

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/CheckCommand.h"

namespace mb {
namespace {

// The tests run the check command on files in a temporary folder and compare its exit status and
// its two streams. Status 0 means no problems, 1 means problems in the data and 2 means the
// command could not be carried out as given. Problem lines go to `out`, while the summary and the
// usage errors go to `err`. SetUp writes settings, a prefab and two scenes, and a test may
// overwrite one of them before it calls run().
class CheckCommand : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes();
        // good.json and lamp.json depend on these settings: the lamp's material "red" comes from
        // the assets.json written here.
        folder.writeSettings({"good"});
        good = folder.write("scenes/good.json",
                            R"({"objects": [{"id": "a", "components": [{"type": "Text", "fields": {"text": "hi"}}]}, {"prefab": "lamp"}]})");
        lamp = folder.write("prefabs/lamp.json", R"({"root": {"components": [{"type": "MeshRenderer", "fields": {"material": "red"}}]}})");
        bad = folder.write("scenes/bad.json", "{\"objects\": [\n  {\"tga\": 1},\n  {\"prefab\": \"nope\"}\n]}");
    }

    // Both streams are emptied first, so a test that runs the command several times sees only the
    // output of the last run.
    int run(const std::vector<std::string>& files) {
        out.str("");
        err.str("");
        return runCheckCommand(files, out, err);
    }

    test::DataFolder folder;
    std::filesystem::path good, lamp, bad;
    std::ostringstream out, err;
};

TEST_F(CheckCommand, CleanDocumentsExitWithZeroAndPrintNothing) {
    EXPECT_EQ(run({good.string(), lamp.string()}), 0);
    EXPECT_EQ(out.str(), "");
}

TEST_F(CheckCommand, EveryProblemIsALineWithItsPlace) {
    EXPECT_EQ(run({good.string(), bad.string()}), 1);
    std::string f = bad.string();
    // An unknown key is reported at the key, an unknown prefab at the value. The whole output is
    // compared, so good.json must add no line.
    EXPECT_EQ(out.str(), f + ":2:4: /objects/0/tga: unknown key \"tga\" in an object (did you mean \"tag\"?) (keys: id, "
                             "name, tag, active, static, position, rotation, scale, components, children)\n" +
                             f + ":3:14: /objects/1/prefab: unknown prefab \"nope\" (no prefabs/nope.json)\n");
    EXPECT_NE(err.str().find("2 problems"), std::string::npos);
}

TEST_F(CheckCommand, ProblemsOfTheAssetFileAreReportedToo) {
    const std::string assetText = R"({"clips": [{"name": "click"}, {"name": "click"}]})";
    // This replaces the assets.json from SetUp. The new one has no materials, so the unchanged
    // lamp now names an unknown one. The asset file is not among the arguments, yet its repeated
    // clip is reported.
    auto assetFile = folder.write("assets.json", assetText);
    EXPECT_EQ(run({lamp.string()}), 1);  // "red" is gone as well
    auto [line, column] = test::locate(assetText, "\"click\"}]");
    EXPECT_NE(out.str().find(assetFile.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
                             ": /clips/1/name: the clip \"click\" is given twice"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("unknown material \"red\""), std::string::npos) << out.str();
}

TEST_F(CheckCommand, UsageErrorsExitWithTwo) {
    EXPECT_EQ(run({}), 2);
    EXPECT_NE(err.str().find("usage: morphbot check FILE..."), std::string::npos);
    EXPECT_EQ(run({"--strict", good.string()}), 2);
    EXPECT_NE(err.str().find("unknown option --strict"), std::string::npos);
    // One missing file is enough for status 2, even next to a file without problems.
    EXPECT_EQ(run({good.string(), (folder.path() / "missing.json").string()}), 2);
    EXPECT_NE(err.str().find("missing.json: no such file"), std::string::npos);
}

// A folder was reported as "no such file".
TEST_F(CheckCommand, AFolderOrADeviceIsNamedAsWhatItIs) {
    EXPECT_EQ(run({(folder.path() / "scenes").string()}), 2);
    EXPECT_NE(err.str().find("scenes: is a folder, not a file"), std::string::npos) << err.str();
    EXPECT_EQ(run({"/dev/null"}), 2);
    EXPECT_NE(err.str().find("/dev/null: is a device, not a file"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace mb
