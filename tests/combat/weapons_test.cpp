// The kit's weapons on real Bullet bodies: hit-scan and projectile shots, explosions, the crash
// hook, switching weapons, reloading, and the bad set-ups that only log.
#include "CombatFixture.h"
#include "KitSupport.h"

#include "kit/CrashDamage.h"
#include "kit/Explosion.h"
#include "kit/HomingMissile.h"
#include "kit/Lifetime.h"
#include "kit/Projectile.h"
#include "kit/RamDamage.h"

namespace mb::test {
namespace {

using Weapons = KitTest;

// Fires weapons among live physics bodies and reads the outcome from HitLog, which keeps the
// damage and the killer of each hit. A shooter's WeaponController hands fire() to its current
// launcher: with no Missile set the hit lands within the call, while a Missile template is copied
// and the copy needs steps to arrive. Time moves in physics steps of 0.02 s, so the step counts
// below are flight times, lifetimes and reload times. Templates are kept inactive and only their
// copies act.
TEST_F(Weapons, AHitScanShotDamagesTheFirstTargetOnceWithTheShooterAsKiller) {
    GameObject& near = solidBox(world, "Near", {0, 0, 20});
    HitLog& first = near.addComponent<HitLog>();
    GameObject& far = solidBox(world, "Far", {0, 0, 40});
    HitLog& second = far.addComponent<HitLog>();
    WeaponLauncher* gun = nullptr;
    WeaponController& weapons = shooter(world, {0, 0, 0}, &gun);
    gun->Damage = 35;
    // The bodies and components get two steps to settle in before the shot, which looks for
    // colliders in the physics world.
    steps(2);
    ASSERT_TRUE(weapons.fire());
    ASSERT_EQ(first.hits.size(), 1u);
    EXPECT_EQ(first.hits[0].first, 35);
    // The killer is the object holding the WeaponController, not the child that carries the
    // launcher.
    EXPECT_EQ(first.hits[0].second, &weapons.gameObject());
    EXPECT_TRUE(second.hits.empty());
    EXPECT_FALSE(weapons.fire());  // the fire rate holds the next shot
    EXPECT_EQ(gun->Ammo, 29);
}

// A shooter pressed against a wall, its muzzle poking through it: the shot meets the wall, not
// what stands beyond it.
TEST_F(Weapons, AShotFromAMuzzleThroughAWallMeetsTheWall) {
    // The wall fills z from 0.6 to 1.0 and the muzzle sits at 1.5, so a ray starting at the muzzle
    // alone would never touch it; the stretch from the shooter to the muzzle has to count as well.
    GameObject& wall = solidBox(world, "Wall", {0, 0, 0.8f}, {6, 4, 0.4f});
    HitLog& wallHits = wall.addComponent<HitLog>();
    GameObject& beyond = solidBox(world, "Beyond", {0, 0, 20});
    HitLog& beyondHits = beyond.addComponent<HitLog>();
    WeaponLauncher* gun = nullptr;
    WeaponController& weapons = shooter(world, {0, 0, 0}, &gun);
    {
        World::BuildScope scope(world);
        GameObject& muzzle = world.createObject("Muzzle", &gun->gameObject());
        muzzle.transform().setLocalPosition({0, 0, 1.5f});  // past the wall
        gun->Muzzle = &muzzle;
    }
    steps(2);
    ASSERT_TRUE(weapons.fire());
    EXPECT_EQ(wallHits.hits.size(), 1u);
    EXPECT_TRUE(beyondHits.hits.empty());

    // Without the wall the same shot reaches what stands beyond.
    world.destroy(wall);
    // These 0.6 s let the wall's removal take effect and let the fire rate release the second
    // shot.
    steps(30);
    ASSERT_TRUE(weapons.fire());
    EXPECT_EQ(beyondHits.hits.size(), 1u);
}

TEST_F(Weapons, AProjectileFliesHitsItsTargetOnceWithTheShooterAsKillerAndIsGone) {
    GameObject& target = solidBox(world, "Target", {0, 1, 30});
    // Without gravity the box stays in the line of fire; there is no ground here to hold it up.
    target.addComponent<Rigidbody>().useGravity = false;
    HitLog& log = target.addComponent<HitLog>();
    GameObject& bullet = world.createObject("Bullet");
    bullet.setActive(false);
    bullet.addComponent<Projectile>();
    WeaponLauncher* gun = nullptr;
    WeaponController& weapons = shooter(world, {0, 1, 0}, &gun);
    gun->Missile = &bullet;
    gun->Damage = 80;
    gun->Speed = 150.0f;  // 3 m per physics step: it must not pass through the 2 m box
    steps(2);
    ASSERT_TRUE(weapons.fire());
    // The near face at z = 29 is reached in about 10 steps at 3 m each; the remaining steps would
    // expose a second hit or a shot that lives on.
    steps(30);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].first, 80);
    EXPECT_EQ(log.hits[0].second, &weapons.gameObject());
    int shots = 0;
    // Fired copies are roots of the scene, and so is the template, which has to be left out of the
    // count.
    for (GameObject* r : world.roots()) shots += r->getComponent<Projectile>() && r != &bullet ? 1 : 0;
    EXPECT_EQ(shots, 0);
}

TEST_F(Weapons, AProjectileThatHitsNothingIsRemovedAfterItsLifetime) {
    GameObject& bullet = world.createObject("Bullet");
    bullet.setActive(false);
    bullet.addComponent<Projectile>().LifeTime = 0.5f;
    WeaponLauncher* gun = nullptr;
    WeaponController& weapons = shooter(world, {0, 50, 0}, &gun);
    gun->Missile = &bullet;
    // A fire rate of 0 allows one shot per loop pass, and 20 shots fit in the default magazine of
    // 30, so no reload gets in the way.
    gun->FireRate = 0.0f;
    steps(1);
    for (int k = 0; k < 20; ++k) {
        weapons.fire();
        steps(1);
    }
    // The 20 shots took 0.4 s, less than the 0.5 s lifetime, so even the first one is still flying
    // when the objects are counted.
    const std::size_t live = world.objectCount();
    steps(40);  // 0.8 s: every shot has outlived its lifetime
    EXPECT_LT(world.objectCount(), live);
    for (GameObject* r : world.roots()) EXPECT_TRUE(r == &bullet || !r->getComponent<Projectile>()) << r->name();
}

TEST_F(Weapons, AnExplosionDamagesEachObjectInItsRadiusOnceAndNoneOutside) {
    GameObject& inside = solidBox(world, "Inside", {3, 0, 0});
    inside.addComponent<Rigidbody>().useGravity = false;
    // The blast meets two colliders here but has to charge the one object that owns the body: hits
    // are counted per object, not per collider.
    GameObject& part = world.createObject("Part", &inside);  // a second collider of the same body
    part.addComponent<SphereCollider>();
    HitLog& in = inside.addComponent<HitLog>();
    GameObject& outside = solidBox(world, "Outside", {20, 0, 0});
    HitLog& out = outside.addComponent<HitLog>();
    GameObject& owner = world.createObject("Owner");
    steps(2);

    {
        World::BuildScope scope(world);
        GameObject& blast = world.createObject("Blast");
        Explosion& e = blast.addComponent<Explosion>();
        e.Damage = 250;
        e.Radius = 5.0f;
        e.Owner = &owner;
    }
    // The blast does its damage within a single step; its fields were set inside the build scope,
    // before that step ran.
    steps(1);
    ASSERT_EQ(in.hits.size(), 1u);
    EXPECT_EQ(in.hits[0].first, 250);
    EXPECT_EQ(in.hits[0].second, &owner);
    EXPECT_TRUE(out.hits.empty());
}

TEST_F(Weapons, AnExplosionInsideManyCollidersDamagesEachOnce) {
    std::vector<HitLog*> logs;
    for (int k = 0; k < 40; ++k) {
        // The crates overlap, with centres from x = 0 to 3.9. The last one's near face lies at
        // 2.9, just inside the radius of 3, so all forty must be found.
        GameObject& o = solidBox(world, "Crate" + std::to_string(k), {0.1f * static_cast<float>(k), 0, 0});
        logs.push_back(&o.addComponent<HitLog>());
    }
    steps(1);
    {
        World::BuildScope scope(world);
        world.createObject("Blast").addComponent<Explosion>().Radius = 3.0f;
    }
    steps(1);
    for (HitLog* l : logs) EXPECT_EQ(l->hits.size(), 1u);
}

TEST_F(Weapons, ARocketWithAnExplosionTemplateDamagesThroughTheBlastOnly) {
    GameObject& target = solidBox(world, "Target", {0, 0, 15});
    HitLog& log = target.addComponent<HitLog>();
    GameObject& blast = world.createObject("Blast");
    blast.setActive(false);
    blast.addComponent<Explosion>().Damage = 400;
    blast.addComponent<Lifetime>().LifeTime = 1.0f;
    GameObject& rocket = world.createObject("Rocket");
    rocket.setActive(false);
    // With an Explosion template set, the projectile deals no damage of its own on impact. One hit
    // of 400 shows this, since a direct hit would add a second entry to the log.
    rocket.addComponent<Projectile>().Explosion = &blast;
    WeaponLauncher* gun = nullptr;
    WeaponController& weapons = shooter(world, {0, 0, 0}, &gun);
    gun->Missile = &rocket;
    gun->Speed = 60.0f;
    steps(1);
    ASSERT_TRUE(weapons.fire());
    // At 60 m/s the near face at z = 14 is about 12 steps away, so 20 steps cover both the flight
    // and the blast.
    steps(20);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].first, 400);
    // The shooter is passed on from the launcher through the rocket to the blast, so the kill is
    // still credited to it.
    EXPECT_EQ(log.hits[0].second, &weapons.gameObject());
    steps(60);  // the blast is gone after its lifetime
    int blasts = 0;
    for (GameObject* r : world.roots()) blasts += r->getComponent<Explosion>() && r != &blast ? 1 : 0;
    EXPECT_EQ(blasts, 0);
}

// The variant's damage (the controller's scale) reaches the blasts of rockets and homing missiles
// as it reaches bullets and shells: the template's 400 becomes 600 at 1.5.
TEST_F(Weapons, TheControllersDamageScaleReachesTheBlastOfEveryProjectileKind) {
    for (const bool homing : {false, true}) {
        SCOPED_TRACE(homing ? "homing missile" : "rocket");
        GameObject& target = solidBox(world, "Target", {0, 0, 15});
        HitLog& log = target.addComponent<HitLog>();
        GameObject& blast = world.createObject("Blast");
        blast.setActive(false);
        blast.addComponent<Explosion>().Damage = 400;
        blast.addComponent<Lifetime>().LifeTime = 0.5f;
        GameObject& rocket = world.createObject("Rocket");
        rocket.setActive(false);
        // HomingMissile is a kind of Projectile, so both branches bind to the base reference and
        // the Explosion field is set the same way for either.
        Projectile& shot = homing ? rocket.addComponent<HomingMissile>() : rocket.addComponent<Projectile>();
        shot.Explosion = &blast;
        WeaponLauncher* gun = nullptr;
        WeaponController& weapons = shooter(world, {0, 0, 0}, &gun);
        weapons.DamageScale = 1.5f;
        gun->Missile = &rocket;
        gun->Speed = 60.0f;
        steps(1);
        ASSERT_TRUE(weapons.fire());
        steps(20);
        ASSERT_EQ(log.hits.size(), 1u);
        EXPECT_EQ(log.hits[0].first, 600);
        EXPECT_EQ(blast.getComponent<Explosion>()->Damage, 400);  // the template keeps its own
        steps(40);
        // The second round builds a target and a shooter in the same places, so the first round's
        // must go. Destroyed objects leave at the end of the frame, which is why the list can be
        // walked here and a step follows.
        for (GameObject* r : world.roots()) world.destroy(*r);
        steps(1);
    }
}

TEST_F(Weapons, AHomingMissileTurnsOntoATargetOffItsNose) {
    // The target lies about 17 degrees off the nose, and a straight flight along +z would pass its
    // near side by 11 m. At 90 degrees per second the turn takes roughly 0.2 s.
    GameObject& target = solidBox(world, "Target", {12, 0, 40});
    HitLog& log = target.addComponent<HitLog>();
    GameObject& missile = world.createObject("Missile");
    missile.setActive(false);
    HomingMissile& m = missile.addComponent<HomingMissile>();
    m.TurnRate = 90.0f;
    WeaponLauncher* gun = nullptr;
    WeaponController& weapons = shooter(world, {0, 0, 0}, &gun);
    gun->Missile = &missile;
    gun->Speed = 40.0f;
    steps(1);
    ASSERT_TRUE(weapons.fire());
    // Two seconds at 40 m/s make 80 m of flight, nearly twice the distance of about 42 m, which
    // leaves room for the curve.
    steps(100);
    EXPECT_EQ(log.hits.size(), 1u);
}

TEST_F(Weapons, TheCrashHookAppliesItsOwnDamagePlusTenThousandWithWhatItHitAsKiller) {
    GameObject& ground = solidBox(world, "Ground", {0, -1, 0}, {100, 2, 100});
    GameObject& plane = world.createObject("Plane");
    plane.transform().setPosition({0, 10, 0});
    Rigidbody& body = plane.addComponent<Rigidbody>();
    plane.addComponent<BoxCollider>();
    HitLog& log = plane.addComponent<HitLog>();
    CrashDamage& crash = plane.addComponent<CrashDamage>();
    crash.Damage = 250;
    crash.MinImpactSpeed = 5.0f;
    body.setVelocity({0, -30, 0});
    // The fall takes about a third of a second; the plane then rests on the ground for the
    // remaining steps, and that lasting contact must not count as another crash.
    steps(40);
    ASSERT_EQ(log.hits.size(), 1u);
    // The hook adds 10000 to its own Damage: 250 + 10000 = 10250.
    EXPECT_EQ(log.hits[0].first, 10250);
    EXPECT_EQ(log.hits[0].second, &ground);
}

TEST_F(Weapons, AGentleTouchIsNoCrash) {
    solidBox(world, "Ground", {0, -1, 0}, {100, 2, 100});
    GameObject& plane = world.createObject("Plane");
    // There is at most 0.6 m to fall, too little for gravity to build up a crashing speed, and the
    // hook keeps its default threshold.
    plane.transform().setPosition({0, 0.6f, 0});
    plane.addComponent<Rigidbody>();
    plane.addComponent<BoxCollider>();
    HitLog& log = plane.addComponent<HitLog>();
    plane.addComponent<CrashDamage>();
    steps(40);
    EXPECT_TRUE(log.hits.empty());
}

// What counts is the speed into what is hit: skimming along the ground at speed is no crash.
TEST_F(Weapons, TheCrashHookCountsTheSpeedIntoTheSurfaceNotAlongIt) {
    struct Case {
        Vec3 velocity;
        bool crash;
    };
    // Against the threshold of 10, the first plane moves at 40 but only 2 of it goes into the
    // ground, so it does not crash. The others bring 30 and 20 downward and do, the last one
    // despite its equal speed along the surface.
    const std::vector<Case> cases = {{{40, -2, 0}, false}, {{0, -30, 0}, true}, {{20, -20, 0}, true}};
    solidBox(world, "Ground", {0, -1, 0}, {1000, 2, 1000});
    std::vector<std::pair<Rigidbody*, HitLog*>> planes;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        GameObject& plane = world.createObject("Plane");
        plane.transform().setPosition({0, 1.5f, 100.0f * static_cast<float>(k)});
        Rigidbody& body = plane.addComponent<Rigidbody>();
        // Gravity would add to the downward speed and blur the case near the threshold, so each
        // plane keeps the velocity it is given until contact.
        body.useGravity = false;
        plane.addComponent<BoxCollider>();
        planes.emplace_back(&body, &plane.addComponent<HitLog>());
        plane.addComponent<CrashDamage>().MinImpactSpeed = 10.0f;
    }
    steps(1);
    for (std::size_t k = 0; k < cases.size(); ++k) planes[k].first->setVelocity(cases[k].velocity);
    steps(30);
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(!planes[k].second->hits.empty(), cases[k].crash) << toString(cases[k].velocity);
}

// Creates the launchers as children first and the controller last. The caller has to step once
// before reading WeaponLists, which the controller fills by itself.
WeaponController& fourGuns(World& world) {
    World::BuildScope scope(world);
    GameObject& o = world.createObject("Robot");
    for (int k = 0; k < 4; ++k) world.createObject("Gun" + std::to_string(k), &o).addComponent<WeaponLauncher>();
    return o.addComponent<WeaponController>();
}

TEST_F(Weapons, TheWeaponIndexRunsThroughEveryLauncherAndWrapsShowingOnlyTheCurrent) {
    WeaponController& weapons = fourGuns(world);
    steps(1);
    ASSERT_EQ(weapons.WeaponLists.size(), 4u);
    std::vector<int> seen{weapons.CurrentWeapon};
    for (int k = 0; k < 4; ++k) {
        weapons.SwitchWeapon();
        seen.push_back(weapons.CurrentWeapon);
    }
    // Four switches from index 0 visit 1, 2 and 3 and wrap back to 0, which is why only the first
    // gun's object is expected to be active afterwards.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(weapons.WeaponLists[static_cast<std::size_t>(k)]->gameObject().activeSelf(), k == 0);
}

TEST_F(Weapons, ReloadProgressFallsFromOneToZeroOverTheReloadTime) {
    WeaponLauncher* gun = nullptr;
    WeaponController& weapons = shooter(world, {0, 0, 0}, &gun);
    gun->AmmoMax = 2;
    gun->Ammo = 2;
    gun->ReloadTime = 2.0f;
    gun->FireRate = 0.0f;
    steps(1);
    EXPECT_EQ(gun->ReloadingProcess(), 0.0f);
    ASSERT_TRUE(weapons.fire());
    ASSERT_TRUE(weapons.fire());
    EXPECT_EQ(gun->Ammo, 0);
    // Emptying the magazine starts the reload within the same call, so progress already stands at
    // 1 before any step has run.
    EXPECT_FLOAT_EQ(gun->ReloadingProcess(), 1.0f);
    EXPECT_FALSE(weapons.fire());
    float last = 1.0f;
    for (int k = 0; k < 49; ++k) {  // 0.98 s
        steps(1);
        EXPECT_LT(gun->ReloadingProcess(), last);
        last = gun->ReloadingProcess();
    }
    // Progress is the time left over the reload time: (2 - 0.98) / 2 = 0.51. One step changes it
    // by 0.01, so the tolerance allows for being a single step off.
    EXPECT_NEAR(last, 0.51f, 0.011f);
    // Together with the 49 steps before, this makes 100 steps, exactly the 2 s of the reload.
    steps(51);
    EXPECT_EQ(gun->ReloadingProcess(), 0.0f);
    EXPECT_EQ(gun->Ammo, 2);
    EXPECT_TRUE(weapons.fire());
}

TEST_F(Weapons, InfiniteAmmunitionNeverRunsOut) {
    WeaponLauncher* gun = nullptr;
    WeaponController& weapons = shooter(world, {0, 0, 0}, &gun);
    gun->InfinityAmmo = true;
    // An empty magazine is the hardest start: the infinite flag has to win over the count and must
    // not set off a reload. With a fire rate of 0, all fifty shots go off without a step between
    // them.
    gun->Ammo = 0;
    gun->FireRate = 0.0f;
    steps(1);
    for (int k = 0; k < 50; ++k) EXPECT_TRUE(weapons.fire());
    EXPECT_EQ(gun->ReloadingProcess(), 0.0f);
}

TEST_F(Weapons, ALauncherWithoutAmmunitionOrTemplateOnlyLogs) {
    WeaponLauncher* empty = nullptr;
    WeaponController& a = shooter(world, {0, 0, 0}, &empty);
    empty->AmmoMax = 0;
    empty->Ammo = 0;
    WeaponLauncher* lost = nullptr;
    WeaponController& b = shooter(world, {5, 0, 0}, &lost);
    GameObject& gone = world.createObject("Gone");
    // A Missile that was set and then destroyed differs from one never set: unset means hit-scan,
    // while a lost template has to be reported in the log.
    lost->Missile = &gone;
    world.destroyImmediate(gone);
    steps(1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(a.fire());
        b.fire();
        steps(10);
    }
    EXPECT_TRUE(world.log().contains("no ammunition to load"));
    EXPECT_TRUE(world.log().contains("its projectile is missing"));
    // A controller built outside the world has no launchers, and the query must answer null
    // instead of indexing an empty list.
    WeaponController none = WeaponController();
    EXPECT_EQ(none.currentLauncher(), nullptr);
}

}  // namespace
}  // namespace mb::test

namespace mb::test {
namespace {

TEST_F(Weapons, ARammingVehicleDamagesWhatItHitsWithItselfAsKiller) {
    GameObject& wall = solidBox(world, "Wall", {0, 1, 10}, {6, 2, 1});
    HitLog& log = wall.addComponent<HitLog>();
    GameObject& car = world.createObject("Car");
    car.transform().setPosition({0, 1, 0});
    Rigidbody& body = car.addComponent<Rigidbody>();
    body.useGravity = false;
    car.addComponent<BoxCollider>();
    car.addComponent<RamDamage>().Damage = 120;
    body.setVelocity({0, 0, 15});
    // One second at 15 m/s is 15 m, and the wall's near face is at 9.5, so the car reaches it well
    // before the end and may stay pressed against it; still only one hit is logged.
    steps(50);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].first, 120);
    EXPECT_EQ(log.hits[0].second, &car);
}

}  // namespace
}  // namespace mb::test

#include "combat/enemywatch.h"
#include "kit/Lifetime.h"

namespace mb::test {
namespace {

// Sentries firing shots with tracers and blasts for a while: what they make goes again, so the
// scene stays the same size however long the fight lasts.
TEST_F(Weapons, ALongFightDoesNotGrowTheScene) {
    solidBox(world, "Ground", {0, -1, 0}, {200, 2, 200});
    GameObject& player = solidBox(world, "Player", {0, 1, 0}, {2, 2, 2});
    player.addComponent<HitLog>();
    GameObject& blast = world.createObject("Blast");
    blast.setActive(false);
    blast.addComponent<Explosion>().Radius = 2.0f;
    blast.addComponent<Lifetime>().LifeTime = 0.5f;
    GameObject& rocket = world.createObject("Rocket");
    rocket.setActive(false);
    rocket.addComponent<Projectile>().Explosion = &blast;
    GameObject& flash = world.createObject("Flash");
    flash.setActive(false);
    flash.addComponent<Lifetime>().LifeTime = 0.05f;
    for (int k = 0; k < 5; ++k) {
        World::BuildScope scope(world);
        // 1.2566 rad is a fifth of a full turn, which spreads the five sentries evenly on a circle
        // of radius 30, within their watching range of 60.
        const float a = static_cast<float>(k) * 1.2566f;
        GameObject& s = world.createObject("Sentry" + std::to_string(k));
        s.transform().setPosition({std::cos(a) * 30.0f, 1, std::sin(a) * 30.0f});
        WeaponLauncher& l = world.createObject("Gun", &s).addComponent<WeaponLauncher>();
        // Sentries 1 and 3 fire rockets that end in blasts, while 0, 2 and 4 fire hit-scan shots
        // with tracers, so both kinds of short-lived objects pile up together.
        l.Missile = k % 2 ? &rocket : nullptr;
        l.MuzzleFlash = &flash;
        l.Tracer = k % 2 ? nullptr : &flash;
        l.InfinityAmmo = true;
        l.FireRate = 0.1f;
        l.Speed = 40.0f;
        s.addComponent<WeaponController>();
        s.addComponent<enemywatch>().target = {&player, &player, &player};
    }
    // Four seconds outlast the one-second aiming delay, a rocket flight of about 0.75 s and the
    // 0.5 s blast, so objects are by then removed as fast as they are made.
    seconds(4.0f);
    const std::size_t settled = world.objectCount();
    seconds(8.0f);
    // A fifth on top allows for shots in flight at the moment of counting: 50 objects may become
    // 60. A leak over eight more seconds of fire would go far beyond that.
    EXPECT_LE(world.objectCount(), settled + settled / 5);
    // Guards against an empty success: sentries that never fired would keep the scene small too.
    // Three hit-scan guns at 0.1 s could land some 330 hits in 11 s.
    EXPECT_GT(player.getComponent<HitLog>()->hits.size(), 100u);
}

}  // namespace
}  // namespace mb::test
