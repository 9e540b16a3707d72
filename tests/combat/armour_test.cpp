// Armour: shots barely scratch an armoured enemy; the objects it yields to (the beast, the car)
// and their parts hurt it in full, and so does a ram.
#include "CombatFixture.h"
#include "KitSupport.h"

#include "combat/Armour.h"
#include "kit/RamDamage.h"

namespace mb::test {
namespace {

using ArmourTest = CombatTest;

TEST_F(ArmourTest, HitsFromWhatItYieldsToGoThroughInFullEverythingElseBarelyScratches) {
    GameObject& beast = world.createObject("Beast");
    GameObject& bite = world.createObject("Bite", &beast);
    GameObject& robotGun = world.createObject("Robot Weapons");
    // Stands alone, attached to no object: absorb needs only the damage and the killer.
    Armour armour;
    armour.YieldsTo = {&beast};
    struct Case {
        const char* what;
        std::int32_t damage;
        const GameObject* killer;
        std::int32_t dealt;
    };
    // A shot from others keeps a twentieth: 100 becomes 5 and 300 becomes 15. For 8 that would be
    // 0.4, so the result is raised to 1, but 0 stays 0.
    const Case cases[] = {
        {"the listed object itself", 150, &beast, 150},
        {"a part of it (the bite)", 150, &bite, 150},
        {"a shot from anyone else", 100, &robotGun, 5},
        {"a blast with no killer", 300, nullptr, 15},
        {"a light shot still scratches", 8, &robotGun, 1},
        {"nothing stays nothing", 0, &robotGun, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(armour.absorb(c.damage, c.killer), c.dealt) << c.what;
    armour.ShotFactor = 2.0f;  // a factor past 1 never adds damage
    EXPECT_EQ(armour.absorb(100, &robotGun), 100);
}

TEST_F(ArmourTest, AnArmouredEnemyTakesOnlyItsShareAndDiesToTheFormsItYieldsTo) {
    GameObject& car = world.createObject("Car");
    GameObject& gun = world.createObject("Gun");
    DamageManager& tank = health("Tank", "enemy", 600);
    Armour& armour = tank.gameObject().addComponent<Armour>();
    armour.YieldsTo = {&car};
    frames(1);
    // A twentieth of 40 is 2, so twenty shots take 40 from 600.
    for (int k = 0; k < 20; ++k) tank.ApplyDamage(40, &gun);
    EXPECT_EQ(tank.HP, 560);  // twenty shots: 2 each
    EXPECT_EQ(lm->remaintargets, 10);
    // Taken before the kill, because the tank reference can't be used once the object is gone.
    Ref<GameObject> t = &tank.gameObject();
    // Full hits of 200 leave 360, then 160, and the third kills; the target must be counted off
    // just once.
    for (int k = 0; k < 3; ++k) tank.ApplyDamage(200, &car);
    EXPECT_EQ(lm->remaintargets, 9);
    frames(1);
    EXPECT_FALSE(t.present());
}

using ArmourRam = KitTest;

TEST_F(ArmourRam, ACarRammingAnArmouredTargetDealsItsFullRamDamage) {
    GameObject& wall = solidBox(world, "Tank", {0, 1, 10}, {6, 2, 1});
    wall.setTag("enemy");
    DamageManager& hp = wall.addComponent<DamageManager>();
    hp.HP = 600;
    hp.HitSound = {hit};
    GameObject& car = world.createObject("Car");
    wall.addComponent<Armour>().YieldsTo = {&car};
    car.transform().setPosition({0, 1, 0});
    Rigidbody& body = car.addComponent<Rigidbody>();
    // There is no floor, so gravity would pull the car below its straight path to the wall.
    body.useGravity = false;
    car.addComponent<BoxCollider>();
    car.addComponent<RamDamage>().Damage = 200;
    body.setVelocity({0, 0, 15});
    steps(50);
    // One ram of 200 from 600. Had the armour not yielded to the car, a twentieth would leave 590;
    // a second hit within the 50 steps would leave 200.
    EXPECT_EQ(hp.HP, 400);
}

}  // namespace
}  // namespace mb::test
