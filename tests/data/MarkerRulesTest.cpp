// The check rules of the play scene's markers: a material per kind of goal for the beacon, a
// rectangle for the HUD's pointer to move.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/CheckRules.h"
#include "data/MarkerRules.h"
#include "play/PlayTypes.h"

namespace mb {
namespace {

class MarkerRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerTestTypes();
        registerPlayTypes(TypeRegistry::global());
        addMarkerRules(rules);
    }

    std::string check(const std::string& objects) { return test::ruleMessages(folder, rules, objects); }

    test::DataFolder folder;
    CheckRules rules;
};

TEST_F(MarkerRulesTest, TheBeaconHasAMaterialPerKindOfGoal) {
    EXPECT_EQ(check(R"({"components": [{"type": "GoalBeacon", "fields": {
        "columnMaterials": ["metal", "red", "metal"], "iconMaterials": ["red", "red", "metal"]}}]})"), "");
    EXPECT_EQ(check(R"({"components": [{"type": "GoalBeacon", "fields": {"columnMaterials": ["metal", "red"],
        "iconMaterials": ["red", "red", "metal"]}}]})"),
              "GoalBeacon.columnMaterials: expected 3 entries, found 2\n");
}

TEST_F(MarkerRulesTest, ThePointerNeedsARectangle) {
    EXPECT_EQ(check(R"({"id": "p", "components": [{"type": "GoalPointer"}]})"),
              "GoalPointer on @p: its object has no UiRect (the pointer moves by its anchors)\n");
    EXPECT_EQ(check(R"({"components": [{"type": "UiRect"}, {"type": "GoalPointer"}]})"), "");
}

}  // namespace
}  // namespace mb
