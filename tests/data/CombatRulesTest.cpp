// The check rules of the combat components: what the scene data must give health components,
// sentries, the HUD and the spawner.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "combat/CombatTypes.h"
#include "data/CheckRules.h"
#include "data/CombatRules.h"
#include "data/SceneLibrary.h"
#include "platform/Assets.h"

namespace mb {
namespace {

// The tests check small scenes under the rules that addCombatRules adds and compare the messages.
// check() wraps object entries into a scene, writes it with settings for three levels and joins
// the messages, one a line. An empty string therefore means that no rule objected. Most cases come
// in pairs, a scene that satisfies a rule and one that breaks it.
class CombatRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes();
        // The scenes use platform types such as Slider and Text next to combat types such as
        // DamageManager, so both sets must be registered before a scene is checked.
        registerCombatTypes(TypeRegistry::global());
        addCombatRules(rules);
    }

    // `objects` is the inside of the "objects" list, so callers put the commas between entries
    // themselves.
    std::string check(const std::string& objects) {
        folder.writeSettings({"case"}, 3);
        const auto path = folder.write("scenes/case.json", "{\"objects\": [" + objects + "]}");
        library = std::make_unique<SceneLibrary>(folder.path(), assets);
        library->setRules(rules);
        std::string s;
        for (const Diagnostic& d : library->checkFile(path)) s += d.message + "\n";
        return s;
    }

    test::DataFolder folder;
    Assets assets;
    CheckRules rules;
    std::unique_ptr<SceneLibrary> library;
};

TEST_F(CombatRulesTest, HealthNeedsItsHitSoundsAndThePlayersItsHealthBar) {
    // An empty HitSound list passes when it is written out, while leaving the field out does not:
    // the rule asks for a stated choice, not for a sound.
    EXPECT_EQ(check(R"({"tag": "enemy", "components": [{"type": "DamageManager", "fields": {"HitSound": []}}]})"), "");
    EXPECT_NE(check(R"({"tag": "enemy", "components": [{"type": "DamageManager"}]})").find("HitSound must be given"),
              std::string::npos);
    // The health bar is asked for on the object tagged "Player". The enemy above has none and
    // passes.
    EXPECT_NE(check(R"({"tag": "Player", "components": [{"type": "DamageManager", "fields": {"HitSound": ["click"]}}]})")
                  .find("must link the HUD's health bar"),
              std::string::npos);
    EXPECT_EQ(check(R"({"id": "bar", "components": [{"type": "Slider"}]},
                       {"tag": "Player", "components": [{"type": "DamageManager",
                        "fields": {"HitSound": ["click"], "healthbar": "@bar"}}]})"),
              "");
}

TEST_F(CombatRulesTest, ASentryWatchesThreeObjectsAndCarriesAWeaponController) {
    // Ends in a comma, so that the sentry's object can follow directly.
    const std::string watched = R"({"id": "a"}, {"id": "b"}, {"id": "c"}, )";
    EXPECT_EQ(check(watched + R"({"components": [{"type": "WeaponController"},
                                 {"type": "enemywatch", "fields": {"target": ["@a", "@b", "@c"]}}]})"),
              "");
    // This list breaks two rules at once: it has 2 entries where 3 are needed, and the one at
    // index 1 is null. Both messages must appear, so neither problem hides the other.
    const std::string two = check(watched + R"({"components": [{"type": "WeaponController"},
                                 {"type": "enemywatch", "fields": {"target": ["@a", null]}}]})");
    EXPECT_NE(two.find("found 2 entries"), std::string::npos) << two;
    EXPECT_NE(two.find("entry 1 links nothing"), std::string::npos) << two;
    EXPECT_NE(check(watched + R"({"components": [{"type": "enemywatch", "fields": {"target": ["@a", "@b", "@c"]}}]})")
                  .find("needs a WeaponController"),
              std::string::npos);
}

TEST_F(CombatRulesTest, ArmourSitsOnAHealthComponentLetsAShareThroughAndYieldsToSomething) {
    const std::string health = R"({"type": "DamageManager", "fields": {"HitSound": []}})";
    struct Case {
        std::string armour;  // the Armour's fields
        bool withHealth;
        const char* found;   // a part of the message, or "" for none
    };
    // The first case leaves ShotFactor at its default, which passes. The values 1.5 and -0.1 lie
    // just outside the range on either side.
    const Case cases[] = {
        {R"({"YieldsTo": ["@beast"]})", true, ""},
        {R"({"YieldsTo": ["@beast"]})", false, "armour needs a DamageManager on its object"},
        {R"({"YieldsTo": []})", true, "nothing hurts it in full (YieldsTo is empty)"},
        {R"({"YieldsTo": ["@beast", null]})", true, "Armour.YieldsTo: entry 1 links nothing"},
        {R"({"YieldsTo": ["@beast"], "ShotFactor": 1.5})", true, "Armour.ShotFactor: the share of a hit"},
        {R"({"YieldsTo": ["@beast"], "ShotFactor": -0.1})", true, "lies between 0 and 1"},
    };
    for (const Case& c : cases) {
        // The object is tagged "enemy", so the health bar rule stays out of the result. Without
        // health, the Armour is the only component in the list.
        const std::string found = check(R"({"id": "beast"}, {"tag": "enemy", "components": [)" +
                                        (c.withHealth ? health + ", " : "") + R"({"type": "Armour", "fields": )" +
                                        c.armour + "}]}");
        // A fragment may stand among other messages, but a case without one needs the whole result
        // to be empty.
        if (*c.found) EXPECT_NE(found.find(c.found), std::string::npos) << c.armour << ": " << found;
        else EXPECT_EQ(found, "") << c.armour;
    }
}

TEST_F(CombatRulesTest, TheHudNeedsFourIconsItsLabelsAndAScoreKeeperAndPlayerInItsScene) {
    // The labels the HUD links need a Text, while the icons are plain objects. The trailing comma
    // lets the HUD's object follow.
    const std::string parts = R"({"id": "k", "components": [{"type": "Text"}]}, {"id": "r", "components": [{"type": "Text"}]},
        {"id": "m", "components": [{"type": "Text"}]}, {"id": "i0"}, {"id": "i1"}, {"id": "i2"}, {"id": "i3"}, )";
    const std::string hud = R"({"components": [{"type": "AudioSource"}, {"type": "GameUI", "fields": {
        "killedtext": "@k", "Reloadingtext": "@r", "ammotext": "@m", "weaponicons": ["@i0", "@i1", "@i2", "@i3"]}}]})";
    // The HUD's own links are complete here, so what is reported is what the rest of the scene
    // lacks.
    const std::string alone = check(parts + hud);
    EXPECT_NE(alone.find("no GameManager"), std::string::npos) << alone;
    EXPECT_NE(alone.find("no PlayerController"), std::string::npos) << alone;
    // GameManager and PlayerController sit on another object than the HUD: they only have to be
    // somewhere in its scene.
    EXPECT_EQ(check(parts + hud + R"(, {"components": [{"type": "GameManager"}, {"type": "PlayerController"}]})"), "");
    // The icon i3 is still in the scene but no longer linked, so the list is one short.
    const std::string three = check(parts + R"({"components": [{"type": "AudioSource"}, {"type": "GameUI", "fields": {
        "killedtext": "@k", "Reloadingtext": "@r", "ammotext": "@m", "weaponicons": ["@i0", "@i1", "@i2"]}}]},
        {"components": [{"type": "GameManager"}, {"type": "PlayerController"}]})");
    EXPECT_NE(three.find("GameUI.weaponicons: expected 4 entries, found 3"), std::string::npos) << three;
}

TEST_F(CombatRulesTest, ASpawnerLinksItsTemplate) {
    EXPECT_NE(check(R"({"components": [{"type": "Spawner"}]})").find("must link the template"), std::string::npos);
    // The template may be inactive; the link to it is what counts.
    EXPECT_EQ(check(R"({"id": "t", "active": false}, {"components": [{"type": "Spawner", "fields": {"Objectman": "@t"}}]})"), "");
}

}  // namespace
}  // namespace mb
