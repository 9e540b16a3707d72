// The combat HUD only where it means something: in a level with enemies; its kill goal counts the
// level's own enemies (a spawner's wave: the level's target count); its weapon part follows the
// form or vehicle played (the robot's weapons, the beast's bite, the car's ram, none at the wheel
// of an unarmed vehicle).
#include "CombatFixture.h"

#include "combat/CombatHudRule.h"
#include "combat/GameUI.h"
#include "combat/Spawner.h"
#include "kit/PlayerController.h"
#include "kit/WeaponController.h"
#include "platform/FlightController.h"
#include "platform/VehicleController.h"

namespace mb::test {
namespace {

class CombatHud : public CombatTest {
protected:
    GameObject* setUp = nullptr;
    GameObject* robot = nullptr;
    GameObject* beast = nullptr;
    GameObject* car = nullptr;
    GameObject* hud = nullptr;
    GameObject* readout = nullptr;
    GameObject* panels[3] = {};
    WeaponController* robotWeapons = nullptr;
    WeaponController* bite = nullptr;
    GameUI* ui = nullptr;
    CombatHudRule* rule = nullptr;

    // A form's weapons: a player controller and a weapon controller with `launchers` launchers.
    WeaponController& arm(GameObject& form, int launchers) {
        GameObject& w = world.createObject("Weapons", &form);
        w.addComponent<PlayerController>();
        WeaponController& c = w.addComponent<WeaponController>();
        for (int k = 0; k < launchers; ++k) {
            GameObject& l = world.createObject("Launcher " + std::to_string(k), &w);
            c.WeaponLists.push_back(&l.addComponent<WeaponLauncher>());
        }
        return c;
    }

    // Level 1's mission set-up, holding what `fill` puts there, with `targets` targets.
    void build(const std::function<void(GameObject&)>& fill, std::int32_t targets = 10) {
        World::BuildScope scope(world);
        setUp = &world.createObject("Level 1");
        fill(*setUp);
        lm->levels = {setUp};
        lm->targets = {targets};
        lm->selectedlevel = 1;
        robot = &world.createObject("Robot");
        robotWeapons = &arm(*robot, 4);
        beast = &world.createObject("Beast");
        bite = &arm(*beast, 1);
        beast->setActive(false);
        car = &world.createObject("Car");
        car->addComponent<VehicleController>();
        car->setActive(false);
        hud = &world.createObject("Combat HUD");
        ui = &hud->addComponent<GameUI>();
        ui->totalenemies = 3;  // what the prefab says
        ui->Mode = 99;         // draws nothing here
        readout = &world.createObject("Readout", hud);
        const char* names[] = {"Robot Weapons", "Beast Weapons", "Car Weapons"};
        for (int k = 0; k < 3; ++k) panels[k] = &world.createObject(names[k], hud);
        for (int k = 0; k < GameUI::kIcons; ++k)
            ui->weaponicons.push_back(&world.createObject("Icon " + std::to_string(k), panels[0]));
        rule = &world.createObject("HUD").addComponent<CombatHudRule>();
        rule->combatHud = hud;
        rule->hud = ui;
        rule->readout = readout;
        rule->played = {robot, beast, car};
        rule->weaponPanels = {panels[0], panels[1], panels[2]};
    }
    void enemy(GameObject& parent, const std::string& name, const std::string& tag) {
        GameObject& o = world.createObject(name, &parent);
        o.setTag(tag);
        o.addComponent<DamageManager>();
    }
    void show(GameObject* form) {
        for (GameObject* f : {robot, beast, car}) f->setActive(f == form);
        if (VehicleController* v = car->getComponent<VehicleController>()) v->driver = form == car ? car : nullptr;
        frames(1);
    }
    // Which panels show, as "robot beast car" flags.
    std::string shownPanels() const {
        std::string s;
        for (GameObject* p : panels) s += p->activeSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(CombatHud, ALevelWithEnemiesShowsItAndCountsItsEnemies) {
    build([&](GameObject& level) {
        enemy(level, "Sentry A", "enemy");
        GameObject& base = world.createObject("Base", &level);
        enemy(base, "Sentry B", "Untagged");
        enemy(level, "Bus", "traffic");
        enemy(level, "Robot Double", "Player");
    });
    frames(1);
    EXPECT_EQ(rule->enemies(), 2);
    EXPECT_EQ(ui->totalenemies, 2);
    EXPECT_TRUE(hud->activeSelf());
}

struct GoalCase {
    const char* name;
    int enemies;
    float spawnerCount;  // 0: no spawner
    std::int32_t targets;
    std::int32_t goal;
};

class CombatHudGoal : public CombatHud, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(CombatHudGoal, IsNoMoreThanTheTargetsAndASpawnersWaveIsTheTargetCount) {
    const GoalCase& c = GetParam();
    build(
        [&](GameObject& level) {
            for (int k = 0; k < c.enemies; ++k) enemy(level, "Enemy " + std::to_string(k), "enemy");
            if (c.spawnerCount > 0) world.createObject("Drop Zone", &level).addComponent<Spawner>().enemyCount = c.spawnerCount;
        },
        c.targets);
    frames(1);
    EXPECT_EQ(ui->totalenemies, c.goal);
}

INSTANTIATE_TEST_SUITE_P(Goals, CombatHudGoal,
                         ::testing::Values(GoalCase{"fewerTargetsThanEnemies", 4, 0, 3, 3},
                                           GoalCase{"asMany", 4, 0, 4, 4},
                                           GoalCase{"aWaveOf3For8Targets", 1, 3, 8, 8},
                                           GoalCase{"aWaveWithoutATargetCount", 1, 3, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CombatHud, TheWeaponPartFollowsTheFormPlayed) {
    build([&](GameObject& level) { enemy(level, "Sentry", "enemy"); });
    robotWeapons->CurrentWeapon = 2;
    frames(1);
    EXPECT_EQ(shownPanels(), "100");
    EXPECT_TRUE(readout->activeSelf());
    EXPECT_EQ(ui->weapon.get(), robotWeapons);
    EXPECT_TRUE(ui->weaponicons[2]->activeSelf());  // the weapon in hand
    EXPECT_FALSE(ui->weaponicons[0]->activeSelf());
    EXPECT_EQ(ui->i, 3);  // the HUD waits for the next one

    show(beast);  // the bite: its own panel, its own readout (infinite ammunition hides the count)
    EXPECT_EQ(shownPanels(), "010");
    EXPECT_TRUE(readout->activeSelf());
    EXPECT_EQ(ui->weapon.get(), bite);
    EXPECT_EQ(ui->i, 1);  // a single weapon never moves on

    show(car);  // the ram: no weapon controller, no readout
    EXPECT_EQ(shownPanels(), "001");
    EXPECT_FALSE(readout->activeSelf());

    show(nullptr);  // a form change under way: kills and health only
    EXPECT_EQ(shownPanels(), "000");
    EXPECT_TRUE(hud->activeSelf());

    robotWeapons->CurrentWeapon = 3;
    show(robot);  // back: the icons show the robot's weapon again
    EXPECT_EQ(shownPanels(), "100");
    EXPECT_EQ(ui->weapon.get(), robotWeapons);
    EXPECT_TRUE(ui->weaponicons[3]->activeSelf());
    EXPECT_FALSE(ui->weaponicons[2]->activeSelf());
    EXPECT_EQ(ui->i, 0);
}

TEST_F(CombatHud, TheRobotAtTheWheelOfAnUnarmedVehicleShowsNoWeapons) {
    build([&](GameObject& level) { enemy(level, "Sentry", "enemy"); });
    GameObject* truck = nullptr;
    {
        World::BuildScope scope(world);
        truck = &world.createObject("Truck");
        truck->addComponent<VehicleController>().driver = robot;
    }
    frames(1);
    EXPECT_EQ(rule->playing(), -1);
    EXPECT_EQ(shownPanels(), "000");
    EXPECT_FALSE(readout->activeSelf());
    truck->getComponent<VehicleController>()->driver.reset();  // out again
    frames(1);
    EXPECT_EQ(shownPanels(), "100");
}

// An aircraft added to the lists shows its own panel and weapons while it is flown (its flight
// controller on), and the robot's are back when the robot is on foot again.
TEST_F(CombatHud, AnAircraftAddedToTheListsShowsItsGunsWhileFlown) {
    build([&](GameObject& level) { enemy(level, "Sentry", "enemy"); });
    GameObject* plane = nullptr;
    GameObject* planePanel = nullptr;
    WeaponController* guns = nullptr;
    FlightController* flight = nullptr;
    {
        World::BuildScope scope(world);
        plane = &world.createObject("Aircraft");
        flight = &plane->addComponent<FlightController>();
        flight->setEnabled(false);
        guns = &arm(*plane, 2);
        planePanel = &world.createObject("Aircraft Weapons", hud);
        rule->played.push_back(plane);
        rule->weaponPanels.push_back(planePanel);
    }
    frames(1);
    EXPECT_EQ(rule->playing(), 0);  // parked: the robot on foot is played
    robot->setActive(false);        // the robot takes the aircraft
    flight->setEnabled(true);
    frames(1);
    EXPECT_EQ(rule->playing(), 3);
    EXPECT_TRUE(planePanel->activeSelf());
    EXPECT_EQ(shownPanels(), "000");
    EXPECT_EQ(ui->weapon.get(), guns);
    EXPECT_TRUE(readout->activeSelf());
    flight->setEnabled(false);  // landed, out again
    robot->setActive(true);
    frames(1);
    EXPECT_FALSE(planePanel->activeSelf());
    EXPECT_EQ(shownPanels(), "100");
    EXPECT_EQ(ui->weapon.get(), robotWeapons);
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
