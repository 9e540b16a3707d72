// The combat HUD only where it means something: in a level with enemies, for a form with a weapon;
// its kill goal counts the level's own enemies.
#include "CombatFixture.h"

#include "combat/CombatHudRule.h"
#include "combat/GameUI.h"
#include "combat/Spawner.h"

namespace mb::test {
namespace {

class CombatHud : public CombatTest {
protected:
    GameObject* setUp = nullptr;
    GameObject* robot = nullptr;
    GameObject* beast = nullptr;
    GameObject* hud = nullptr;
    GameUI* ui = nullptr;
    CombatHudRule* rule = nullptr;

    // Level 1's mission set-up, holding what `fill` puts there; the robot armed, the beast not.
    void build(const std::function<void(GameObject&)>& fill) {
        World::BuildScope scope(world);
        setUp = &world.createObject("Level 1");
        fill(*setUp);
        lm->levels = {setUp};
        lm->selectedlevel = 1;
        robot = &world.createObject("Robot");
        beast = &world.createObject("Beast");
        beast->setActive(false);
        hud = &world.createObject("Combat HUD");
        ui = &hud->addComponent<GameUI>();
        ui->totalenemies = 3;  // what the prefab says
        ui->Mode = 99;         // draws nothing here
        rule = &world.createObject("HUD").addComponent<CombatHudRule>();
        rule->combatHud = hud;
        rule->hud = ui;
        rule->armedForms = {robot};
    }
    void enemy(GameObject& parent, const std::string& name, const std::string& tag) {
        GameObject& o = world.createObject(name, &parent);
        o.setTag(tag);
        o.addComponent<DamageManager>();
    }
};

TEST_F(CombatHud, ALevelWithEnemiesShowsItWhileTheArmedFormIsOutAndCountsItsEnemies) {
    build([&](GameObject& level) {
        enemy(level, "Sentry A", "enemy");
        GameObject& base = world.createObject("Base", &level);
        enemy(base, "Sentry B", "Untagged");
        enemy(level, "Bus", "traffic");
        Spawner& s = world.createObject("Drones", &level).addComponent<Spawner>();
        s.enemyCount = 2.0f;
    });
    frames(1);
    EXPECT_EQ(rule->enemies(), 4);
    EXPECT_EQ(ui->totalenemies, 4);
    EXPECT_TRUE(hud->activeSelf());

    // The robot turns into the beast (or gets into a vehicle): no weapon, no combat HUD.
    robot->setActive(false);
    frames(1);
    EXPECT_FALSE(hud->activeSelf());
    beast->setActive(true);
    frames(1);
    EXPECT_FALSE(hud->activeSelf());
    beast->setActive(false);
    robot->setActive(true);
    frames(1);
    EXPECT_TRUE(hud->activeSelf());
}

TEST_F(CombatHud, ALevelWithoutEnemiesNeverShowsIt) {
    build([&](GameObject& level) {
        world.createObject("Parking Bay", &level);
        enemy(level, "Bus", "traffic");
    });
    frames(3);
    EXPECT_EQ(rule->enemies(), 0);
    EXPECT_EQ(ui->totalenemies, 0);
    EXPECT_FALSE(hud->activeSelf());
}

}  // namespace
}  // namespace mb::test
