// The menu scene's check rules on small documents: each rule passes a sound document and names
// what is wrong in a broken one.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/CheckRules.h"
#include "data/MenuRules.h"
#include "data/SceneLibrary.h"
#include "menus/MenuTypes.h"
#include "platform/Assets.h"
#include "platform/PlatformTypes.h"

namespace mb {
namespace {

// Runs the menu scene's check rules over small scene documents held as strings and compares the
// messages they give. A test builds its JSON, often through a helper that splices in the part
// under test, and hands it to check(), which saves it, checks it with a new library and joins the
// messages. Sound documents must give an empty string; broken ones are searched for fragments, so
// extra messages don't fail them. The fixture is new for each test, while the type registry is
// global, so the registrations in SetUp have to bear being repeated.
class MenuRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes();
        registerPlatformTypes(TypeRegistry::global());
        registerMenuTypes(TypeRegistry::global());
        addMenuRules(rules);
    }

    // Overwrites the same case.json on each call. The library is local, so a second check in one
    // test can't meet a document kept from the first. The settings name this one scene and a level
    // count of 2.
    std::string check(const std::string& text) {
        folder.writeSettings({"case"}, 2);
        const auto path = folder.write("scenes/case.json", text);
        SceneLibrary library(folder.path(), assets);
        library.setRules(rules);
        std::string s;
        // Takes the bare message without its position, so the expected texts don't depend on where
        // a fault sits in the document.
        for (const Diagnostic& d : library.checkFile(path)) s += d.message + "\n";
        return s;
    }

    test::DataFolder folder;
    Assets assets;
    CheckRules rules;
};

// Two level buttons; `second` replaces the second one's components and children.
std::string levelScene(const std::string& lists, const std::string& second) {
    // `lists` must hold the remaining fields of levelselection, as it is pasted straight after the
    // levels entry. Button l1 is whole, so a complaint about a level's button concerns l2, which
    // is entry 1.
    return R"({"objects": [
      {"id": "l1", "components": [{"type": "Button"}, {"type": "ScaleTweener"}], "children": [{}, {}]},
      {"id": "l2", )" + second + R"(},
      {"id": "sel", "components": [{"type": "levelselection", "fields": {"levels": ["@l1", "@l2"], )" + lists + R"(}}]}
    ]})";
}

TEST_F(MenuRulesTest, LevelSelectionNeedsAStatementAPositionAndAWholeButtonPerLevel) {
    const std::string whole = R"("components": [{"type": "Button"}, {"type": "ScaleTweener"}], "children": [{}, {}])";
    const std::string lists = R"("lvlpos": [0, -100], "headstatements": ["a", "b"])";
    EXPECT_EQ(check(levelScene(lists, whole)), "");

    // Two levels with one position and one statement: both lists fall short, and one check has to
    // name both.
    std::string d = check(levelScene(R"("lvlpos": [0], "headstatements": ["a"])", whole));
    EXPECT_NE(d.find("levelselection.lvlpos: expected at least 2 entries"), std::string::npos) << d;
    EXPECT_NE(d.find("levelselection.headstatements: expected at least 2 entries"), std::string::npos) << d;

    // The lists are sound again, so what fails is l2: no ScaleTweener, and one child where the
    // lock mark has to be the second.
    d = check(levelScene(lists, R"("components": [{"type": "Button"}], "children": [{}])"));
    EXPECT_NE(d.find("levelselection.levels: entry 1 (@l2) has no ScaleTweener"), std::string::npos) << d;
    EXPECT_NE(d.find("entry 1 (@l2) needs a lock mark as its second child, has 1 children"), std::string::npos) << d;
}

TEST_F(MenuRulesTest, TheShopsListsHaveOneEntryPerVariantAndThreeStatBars) {
    auto shop = [](const std::string& cost, const std::string& specs) {
        // The three guns are links to one object, and three stat bars can share one slider,
        // because the rules tested here count entries.
        return R"({"objects": [{"id": "g"}, {"id": "s", "components": [{"type": "Slider"}]},
          {"components": [{"type": "gunselection", "fields": {"Guns": ["@g", "@g", "@g"],
            "Damage": [1, 2, 3], "Range": [1, 2, 3], "Stability": [1, 2, 3], "gunnames": ["a", "b", "c"],
            "cost": )" + cost + R"(, "specs": )" + specs + R"(}}]}]})";
    };
    EXPECT_EQ(check(shop("[0, 10, 20]", R"(["@s", "@s", "@s"])")), "");
    const std::string d = check(shop("[0, 10]", R"(["@s", "@s"])"));
    EXPECT_NE(d.find("gunselection.cost: expected 3 entries (one per entry of Guns), found 2"), std::string::npos) << d;
    EXPECT_NE(d.find("gunselection.specs: expected at least 3 stat bars"), std::string::npos) << d;
}

TEST_F(MenuRulesTest, APopupPanelHasAnAnimatorTwoLevelsBelowWhatShows) {
    auto scene = [](const std::string& panel) {
        return R"({"objects": [{"id": "shown", "children": [{"id": "middle", "children": [)" + panel + R"(]}]},
          {"components": [{"type": "popup", "fields": {"popuppanel": "@card"}}]}]})";
    };
    EXPECT_EQ(check(scene(R"({"id": "card", "components": [{"type": "Animator"}]})")), "");
    // Written out in full because scene() puts the card two levels down. Here middle is a root, so
    // the card has a parent but no grandparent, and it has no Animator either.
    const std::string d = check(R"({"objects": [{"id": "middle", "children": [{"id": "card"}]},
          {"components": [{"type": "popup", "fields": {"popuppanel": "@card"}}]}]})");
    EXPECT_NE(d.find("popup.popuppanel: @card has no Animator"), std::string::npos) << d;
    EXPECT_NE(d.find("popup.popuppanel: @card needs a parent with a parent of its own"), std::string::npos) << d;
}

TEST_F(MenuRulesTest, EveryLinkOfTheMainMenuIsSet) {
    // Leaves out MainMenuSFX and cashtext. Finding those two named and settingp unnamed shows that
    // the rule goes by the links themselves and doesn't reject the component as a whole.
    const std::string d = check(R"({"objects": [{"id": "p"}, {"components": [{"type": "MainMenu", "fields": {
        "settingp": "@p", "quitp": "@p", "mainmenu": "@p", "gunselection": "@p", "levelselection": "@p",
        "lvlselectitle": "@p", "upgradebar": "@p", "selectionbar": "@p", "back": "@p", "exit": "@p",
        "loadingpanel": "@p", "sobj": "@p", "PrivacyPanel": "@p"}}]}]})");
    EXPECT_NE(d.find("MainMenu.MainMenuSFX: not set"), std::string::npos) << d;
    EXPECT_NE(d.find("MainMenu.cashtext: not set"), std::string::npos) << d;
    EXPECT_EQ(d.find("MainMenu.settingp"), std::string::npos) << d;
}

}  // namespace
}  // namespace mb
