// Rules on what components leave to the scene data: list lengths, level coverage, bound level
// numbers and what linked objects carry.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/CheckRules.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"

namespace mb {
namespace {

// Each test puts rules into `rules` and then calls check(), which writes one scene with its
// settings, builds a library over the folder, hands it the rules and returns what checking the
// scene finds. Rules must therefore be added before check() is called. The tests look at messages
// and also at file, path and position, since a rule has to point at the text that caused the
// problem.
class CheckRulesTest : public ::testing::Test {
protected:
    void SetUp() override { test::registerTestTypes(); }

    // Checks scenes/case.json with `rules` and a level count; the diagnostics.
    std::vector<Diagnostic> check(const std::string& text, int levelCount = 3) {
        folder.writeSettings({"case"}, levelCount);
        // A count of 0 stands for a build file without "levelCount". writeSettings would write the
        // number 0, which is out of range and a different problem, so its build.json is replaced
        // before the library reads it.
        if (levelCount == 0) folder.write("build.json", R"({"scenes": ["case"]})");
        scene = text;
        path = folder.write("scenes/case.json", text);
        // Each call builds a new library, so the settings just written are the ones that count and
        // nothing is left from an earlier scene.
        library = std::make_unique<SceneLibrary>(folder.path(), assets);
        library->setRules(rules);
        return library->checkFile(path);
    }

    // Puts the diagnostics into one string for the message of a failed count.
    static std::string all(const std::vector<Diagnostic>& d) {
        std::string s;
        for (const Diagnostic& x : d) s += x.toString() + "\n";
        return s;
    }

    test::DataFolder folder;
    // Declared before `library`, which is built on it. Members are destroyed in reverse order, so
    // the assets outlive the library.
    Assets assets;
    CheckRules rules;
    std::unique_ptr<SceneLibrary> library;
    std::filesystem::path path;
    std::string scene;
};

TEST_F(CheckRulesTest, ListLengthNeedsExactlyThatManyEntriesAndPointsAtTheList) {
    rules.listLength("Probe", "numbers", 3);
    EXPECT_TRUE(check(R"({"objects": [{"components": [{"type": "Probe", "fields": {"numbers": [1, 2, 3]}}]}]})").empty());
    auto d = check(R"({"objects": [{"components": [{"type": "Probe", "fields": {"numbers": [1, 2]}}]}]})");
    ASSERT_EQ(d.size(), 1u) << all(d);
    EXPECT_EQ(d[0].message, "Probe.numbers: expected 3 entries, found 2");
    EXPECT_EQ(d[0].path, "/objects/0/components/0/fields/numbers");
    // The place is the list itself, not its key or its component.
    EXPECT_EQ(std::make_pair(d[0].line, d[0].column), test::locate(scene, "[1, 2]"));
    // Left out, the list is the component's default (empty); the problem points at the component.
    d = check(R"({"objects": [{"components": [{"type": "Probe"}]}]})");
    ASSERT_EQ(d.size(), 1u) << all(d);
    EXPECT_EQ(d[0].message, "Probe.numbers: expected 3 entries, found 0");
    EXPECT_EQ(d[0].path, "/objects/0/components/0");
}

TEST_F(CheckRulesTest, PerLevelListsCoverTheLevelCountOfTheBuildSettings) {
    rules.listCoversLevels("Probe", "items");
    // Both entries link the same object: the rule counts entries, not different objects.
    const std::string two = R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {"items": ["@a", "@a"]}}]}]})";
    EXPECT_TRUE(check(two, 2).empty());
    EXPECT_TRUE(check(two, 1).empty());  // more entries than levels are fine
    auto d = check(two, 3);
    ASSERT_EQ(d.size(), 1u) << all(d);
    EXPECT_EQ(d[0].message, "Probe.items: expected an entry for each of the 3 levels, found 2");
    d = check(two, 0);
    ASSERT_EQ(d.size(), 1u) << all(d);
    EXPECT_NE(d[0].message.find("the level count is not set (\"levelCount\" in build.json)"), std::string::npos);
}

TEST_F(CheckRulesTest, TheLevelSelectionListMatchesTheLevelCount) {
    // Unlike listCoversLevels, this rule also turns down a list that is too long: 3 entries for 2
    // levels is a problem.
    rules.listMatchesLevels("Probe", "numbers");
    EXPECT_TRUE(check(R"({"objects": [{"components": [{"type": "Probe", "fields": {"numbers": [1, 2]}}]}]})", 2).empty());
    auto d = check(R"({"objects": [{"components": [{"type": "Probe", "fields": {"numbers": [1, 2, 3]}}]}]})", 2);
    ASSERT_EQ(d.size(), 1u) << all(d);
    EXPECT_NE(d[0].message.find("expected one entry per level, 2 entries"), std::string::npos) << d[0].message;
}

TEST_F(CheckRulesTest, BoundLevelNumbersLieWithinTheLevels) {
    // The rule is set on the component that has the operation, but the problem is reported on the
    // Button that binds it. With 3 levels, argument 3 passes and 4 does not. The binding to
    // Probe.ping has no argument and is left alone, as the rule names only "add".
    rules.bindingArgCoversLevels("Probe", "add");
    const std::string text = R"({"objects": [
      {"id": "menu", "components": [{"type": "Probe"}]},
      {"components": [{"type": "Button", "fields": {"onClick": [{"target": "@menu", "call": "Probe.add", "arg": 3}]}}]},
      {"components": [{"type": "Button", "fields": {"onClick": [{"target": "@menu", "call": "Probe.add", "arg": 4}]}}]},
      {"components": [{"type": "Button", "fields": {"onClick": [{"target": "@menu", "call": "Probe.ping"}]}}]}
    ]})";
    auto d = check(text, 3);
    ASSERT_EQ(d.size(), 1u) << all(d);
    EXPECT_EQ(d[0].message, "Button.onClick: Probe.add takes a level number from 1 to 3, found 4");
    EXPECT_EQ(d[0].path, "/objects/2/components/0/fields/onClick");
    // The same scene passes with 4 levels, so the limit comes from the build settings.
    EXPECT_TRUE(check(text, 4).empty());
}

TEST_F(CheckRulesTest, CustomRulesSeeValuesDefaultsAndLinkedObjects) {
    // Each entry of `items` carries a Button and at least two children.
    rules.add("Probe", [](const CheckedComponent& c, const CheckContext&) {
        for (std::size_t i = 0; i < c.listSize("items"); ++i) {
            // An unset entry gives null, so this has to be tested before `has` and `childCount`
            // are used.
            const CheckedObject* o = c.linkedObject("items", i);
            if (!o) c.error("items", "entry " + std::to_string(i) + " is unset");
            else if (!o->has("Button") || o->childCount < 2)
                c.error("items", "entry " + std::to_string(i) + " (" + o->label() + ") needs a Button and two children");
        }
        // std::get throws when the value holds another type, so the type asked for must be that of
        // the field. The scene writes -1 without a decimal point, but the value still arrives as a
        // float.
        if (std::get<float>(c.value("speed").value) <= 0.0f) c.error("speed", "must be positive");
    });
    auto d = check(R"({"objects": [
      {"id": "good", "components": [{"type": "Button"}], "children": [{}, {}]},
      {"id": "bare", "components": [{"type": "Button"}]},
      {"components": [{"type": "Probe", "fields": {"items": ["@good", "@bare", null], "speed": -1}}]}
    ]})");
    // Entry 0 has a Button and two children and passes. Entry 1 has no children, entry 2 is null
    // and the speed is -1, which makes three problems in the order the rule reports them.
    ASSERT_EQ(d.size(), 3u) << all(d);
    EXPECT_EQ(d[0].message, "entry 1 (@bare) needs a Button and two children");
    EXPECT_EQ(d[1].message, "entry 2 is unset");
    EXPECT_EQ(d[2].message, "must be positive");
    EXPECT_EQ(d[2].path, "/objects/2/components/0/fields/speed");
    // The default speed of 1 passes.
    EXPECT_TRUE(check(R"({"objects": [{"components": [{"type": "Probe"}]}]})").empty());
}

TEST_F(CheckRulesTest, RulesOfABaseTypeApplyToDerivedTypes) {
    // The rule is added for Text only. It reaches FancyText because that type names Text as its
    // base when it is reflected, and c.type() gives the component's actual type for the message.
    rules.add("Text", [](const CheckedComponent& c, const CheckContext&) {
        if (std::get<std::string>(c.value("text").value).empty()) c.error("text", c.type().name + " has no text");
    });
    auto d = check(R"({"objects": [{"components": [{"type": "FancyText"}, {"type": "Text", "fields": {"text": "x"}}]}]})");
    ASSERT_EQ(d.size(), 1u) << all(d);
    EXPECT_EQ(d[0].message, "FancyText has no text");
}

TEST_F(CheckRulesTest, RulesInsidePrefabsPointAtThePrefabOrTheOverride) {
    rules.listLength("Probe", "numbers", 2);
    // check() does not touch the prefabs folder, so the prefab can be written first. It has to be
    // there before the scene is checked.
    folder.write("prefabs/p.json", R"({"root": {"components": [{"type": "Probe", "fields": {"numbers": [1]}}]}})");
    auto d = check(R"({"objects": [{"prefab": "p"}, {"prefab": "p", "overrides": {"Probe": {"numbers": [1, 2, 3]}}}]})");
    // The first instance takes its one number from the prefab, so the problem is placed in p.json.
    // The second replaces the list with three numbers, so the problem is placed at the override in
    // the scene.
    ASSERT_EQ(d.size(), 2u) << all(d);
    EXPECT_EQ(d[0].file, (folder.path() / "prefabs/p.json").string());
    EXPECT_EQ(d[0].message, "Probe.numbers: expected 2 entries, found 1");
    EXPECT_EQ(d[1].file, path.string());
    EXPECT_EQ(d[1].path, "/objects/1/overrides/Probe/numbers");
    EXPECT_EQ(d[1].message, "Probe.numbers: expected 2 entries, found 3");
}

TEST_F(CheckRulesTest, ARuleOnAFieldTheTypeLacksIsAnErrorNotASkip) {
    // Adding a rule gives no error by itself. The misspelt field and the field that is no list
    // come up when a scene with a Probe is checked.
    rules.listLength("Probe", "numbrs", 3);
    rules.listLength("Probe", "count", 3);
    auto d = check(R"({"objects": [{"components": [{"type": "Probe"}]}]})");
    ASSERT_EQ(d.size(), 2u) << all(d);
    EXPECT_NE(d[0].message.find("names the field \"numbrs\", which Probe does not have"), std::string::npos);
    EXPECT_NE(d[1].message.find("expects \"count\" to be a list, but it is int"), std::string::npos);
}

TEST_F(CheckRulesTest, ASceneThatBreaksARuleDoesNotLoad) {
    rules.listLength("Probe", "numbers", 1);
    // The result is not needed: this call writes the scene and builds the library that prepare()
    // is called on. prepare() takes the scene's name, not its path.
    check(R"({"objects": [{"components": [{"type": "Probe"}]}]})");
    std::string error;
    EXPECT_FALSE(library->prepare("case", error));
    EXPECT_NE(error.find("Probe.numbers: expected 1 entry, found 0"), std::string::npos) << error;
}

}  // namespace
}  // namespace mb
