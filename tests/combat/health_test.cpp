// Health, damage and death: the player, enemies and traffic, the fire threshold, the death effect
// and the global guard once the player's health is below zero.
#include "CombatFixture.h"

#include "combat/FlightOnDead.h"
#include "platform/ParticleSystem.h"
#include "platform/Slider.h"

namespace mb::test {
namespace {

using Health = CombatTest;

TEST_F(Health, AnEnemyWithoutBarFireOrEffectDiesAtExactlyZeroAndCountsOneTarget) {
    DamageManager& enemy = health("Tank", "enemy", 100);
    frames(1);
    enemy.ApplyDamage(60, nullptr);
    EXPECT_EQ(enemy.HP, 40);
    EXPECT_EQ(lm->remaintargets, 10);
    Ref<GameObject> tank = &enemy.gameObject();
    enemy.ApplyDamage(40, nullptr);  // exactly 0 kills
    EXPECT_EQ(lm->remaintargets, 9);
    frames(1);
    EXPECT_FALSE(tank.present());
    EXPECT_EQ(world.audio().countPlayed("hit"), 2);
}

TEST_F(Health, TrafficStartsAtOneHundredDiesAndIsNeverCounted) {
    DamageManager& car = health("Taxi", "traffic", 5000);
    frames(1);
    EXPECT_EQ(car.HP, 100);
    EXPECT_EQ(car.maxHealth(), 100);
    Ref<GameObject> taxi = &car.gameObject();
    car.ApplyDamage(100, nullptr);
    frames(1);
    EXPECT_FALSE(taxi.present());
    EXPECT_EQ(lm->remaintargets, 10);
}

TEST_F(Health, ThePlayerLosesTheSharedHealthMovesItsBarAndFailsTheLevelTwoSecondsAfterHiding) {
    DamageManager& player = health("Robot", "Player");
    Slider& bar = world.createObject("HealthBar").addComponent<Slider>();
    bar.maxValue = 3000;
    bar.setValue(3000);
    player.healthbar = &bar;
    frames(1);
    EXPECT_EQ(player.maxHealth(), 3000);
    player.ApplyDamage(500, nullptr);
    EXPECT_EQ(DamageManager::playerHP, 2500);
    EXPECT_EQ(player.HP, 1000);  // its own field is untouched
    EXPECT_FLOAT_EQ(bar.value(), 2500.0f);
    EXPECT_TRUE(world.log().contains("Player health is 2500"));

    player.ApplyDamage(2500, nullptr);
    EXPECT_FALSE(player.gameObject().activeSelf());
    EXPECT_TRUE(player.isInvoking("waitfail"));
    frames(110);  // 1.83 s: not yet
    EXPECT_FALSE(world.log().contains("Player is dead"));
    frames(12);  // past 2 s, on the inactive player
    EXPECT_TRUE(world.log().contains("Player is dead"));
    EXPECT_EQ(lm->failReason(), "Destroyed");  // what the failure panel says
}

TEST_F(Health, OncePlayerHealthIsBelowZeroNothingTakesDamage) {
    DamageManager& player = health("Robot", "Player");
    DamageManager& enemy = health("Tank", "enemy", 100);
    DamageManager& car = health("Taxi", "traffic");
    frames(1);
    player.ApplyDamage(3001, nullptr);
    ASSERT_EQ(DamageManager::playerHP, -1);
    const int sounds = world.audio().countPlayed("hit");
    enemy.ApplyDamage(500, nullptr);
    car.ApplyDamage(500, nullptr);
    player.ApplyDamage(500, nullptr);
    EXPECT_EQ(enemy.HP, 100);
    EXPECT_EQ(car.HP, 100);
    EXPECT_EQ(DamageManager::playerHP, -1);
    EXPECT_EQ(world.audio().countPlayed("hit"), sounds);
    EXPECT_EQ(lm->remaintargets, 10);
}

TEST_F(Health, AtZeroPlayerHealthDamageStillLands) {
    DamageManager& enemy = health("Tank", "enemy", 100);
    frames(1);
    DamageManager::playerHP = 0;  // below zero stops damage, zero does not
    enemy.ApplyDamage(10, nullptr);
    EXPECT_EQ(enemy.HP, 90);
}

TEST_F(Health, FireStartsStrictlyBelowHalfTheStartingHealth) {
    struct Case {
        std::string tag;
        std::int32_t max, damage;
        bool burning;
    };
    const Case cases[] = {
        {"Player", 3000, 1500, false},  // 1500 is not below 1500
        {"Player", 3000, 1501, true},   // 1499
        {"enemy", 1001, 501, false},    // 500 is not below 500
        {"enemy", 1001, 502, true},     // 499
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag + " " + std::to_string(c.max) + " - " + std::to_string(c.damage));
        DamageManager::playerHP = c.tag == "Player" ? c.max : 3000;
        DamageManager& d = health("Burning", c.tag, c.max);
        ParticleSystem& fire = d.gameObject().addComponent<ParticleSystem>();
        d.OnFireParticle = &fire;
        frames(1);
        EXPECT_FALSE(fire.isPlaying());  // stopped at start even though it plays on awake
        d.ApplyDamage(c.damage, nullptr);
        EXPECT_EQ(fire.isPlaying(), c.burning);
        world.destroyImmediate(d.gameObject());
    }
}

TEST_F(Health, TheEnemyBarShrinksBySinglePrecisionFactorWithoutClamp) {
    DamageManager& enemy = health("Tank", "enemy", 1000);
    GameObject& bar = world.createObject("Bar", &enemy.gameObject());
    bar.transform().setLocalScale({1, 0.2f, 1});
    enemy.enemybar = &bar;
    frames(1);
    enemy.ApplyDamage(400, nullptr);
    EXPECT_FLOAT_EQ(bar.transform().localScale().x, 1.0f - 400.0f * 0.003333f);
    enemy.ApplyDamage(500, nullptr);
    EXPECT_LT(bar.transform().localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(bar.transform().localScale().y, 0.2f);
}

TEST_F(Health, AnEmptyHitSoundListPlaysNothingAndTheHitStillLands) {
    DamageManager& enemy = health("Tank", "enemy", 100);
    enemy.HitSound.clear();
    frames(1);
    enemy.ApplyDamage(30, nullptr);
    EXPECT_EQ(enemy.HP, 70);
    EXPECT_EQ(world.audio().played().size(), 0u);
}

TEST_F(Health, TheDeathEffectGetsVelocityAndTorqueOnlyWhenBothHaveBodies) {
    GameObject& wreck = world.createObject("Wreck");
    wreck.setActive(false);
    Rigidbody& wreckBody = wreck.addComponent<Rigidbody>();
    (void)wreckBody;
    GameObject& smoke = world.createObject("Smoke");
    smoke.setActive(false);

    // Both with bodies: the copy moves like the dead object and spins.
    DamageManager& tank = health("Tank", "enemy", 10, {5, 0, 5});
    Rigidbody& tankBody = tank.gameObject().addComponent<Rigidbody>();
    tank.Effect = &wreck;
    frames(1);
    tankBody.setVelocity({3, 0, 1});
    tank.ApplyDamage(10, nullptr);
    GameObject* copy = nullptr;
    for (GameObject* r : world.roots())
        if (r->name() == "Wreck" && r != &wreck) copy = r;
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().position(), (Vec3{5, 0, 5}));
    Rigidbody* body = copy->getComponent<Rigidbody>();
    EXPECT_EQ(body->velocity(), (Vec3{3, 0, 1}));
    EXPECT_GT(body->pending().torque.length(), 0.0f);

    // An effect without a body: spawned, nothing given.
    DamageManager& tower = health("Tower", "enemy", 10, {9, 0, 0});
    tower.gameObject().addComponent<Rigidbody>();
    tower.Effect = &smoke;
    frames(1);
    tower.ApplyDamage(10, nullptr);
    int smokes = 0;
    for (GameObject* r : world.roots()) smokes += r->name() == "Smoke" ? 1 : 0;
    EXPECT_EQ(smokes, 2);
    for (GameObject* r : world.roots())
        if (r->name() == "Smoke" && r != &smoke) {
            EXPECT_TRUE(r->activeSelf());  // shown, unlike its template
        }

    // A body on the effect but none on the dead object: no velocity, no torque.
    DamageManager& wall = health("Wall", "enemy", 10);
    wall.Effect = &wreck;
    frames(1);
    wall.ApplyDamage(10, nullptr);
    for (GameObject* r : world.roots())
        if (r->name() == "Wreck" && r != &wreck && r != copy) {
            EXPECT_EQ(r->getComponent<Rigidbody>()->velocity(), (Vec3{0, 0, 0}));
            EXPECT_EQ(r->getComponent<Rigidbody>()->pending().torque.length(), 0.0f);
        }
}

class Hook : public FlightOnDead {
public:
    GameObject* killer = nullptr;
    int calls = 0;
    int targetsAtCall = -1;
    void OnDead(GameObject* k) override {
        killer = k;
        ++calls;
        targetsAtCall = levelmanager::instance->remaintargets;
    }
};

TEST_F(Health, TheDeathHookRunsWithTheKillerBeforeTheDeath) {
    DamageManager& enemy = health("Tank", "enemy", 50);
    Hook& hook = enemy.gameObject().addComponent<Hook>();
    GameObject& shooter = world.createObject("Shooter");
    frames(1);
    enemy.ApplyDamage(20, &shooter);
    EXPECT_EQ(hook.calls, 0);
    enemy.ApplyDamage(30, &shooter);
    EXPECT_EQ(hook.calls, 1);
    EXPECT_EQ(hook.killer, &shooter);
    EXPECT_EQ(hook.targetsAtCall, 10);  // before the count
    EXPECT_EQ(lm->remaintargets, 9);
}

// An object brought to exactly 0 health and hit again before the end of the frame (a second shot,
// an explosion reaching it, a crash) dies once: one death hook, one death effect, one target, one
// failure. For the player the second hit may land on another form's health component.
TEST_F(Health, AnObjectHitAgainInTheFrameItDiedInDiesOnce) {
    struct Case {
        const char* tag;
        int targetsAfter;
        int failures;
    };
    for (const Case& k : {Case{"enemy", 9, 0}, Case{"traffic", 10, 0}, Case{"Player", 10, 1}}) {
        SCOPED_TRACE(k.tag);
        DamageManager::playerHP = levelmanager::kStartHealth;
        lm->remaintargets = 10;
        world.log().clear();
        GameObject& wreck = world.createObject("Wreck");
        wreck.setActive(false);
        DamageManager& first = health("Target", k.tag, 100);
        DamageManager& other = health("Other form", k.tag, 100);
        first.Effect = &wreck;
        Hook& hook = first.gameObject().addComponent<Hook>();
        Hook& otherHook = other.gameObject().addComponent<Hook>();
        frames(1);
        const std::int32_t deadly = first.health();
        const int sounds = world.audio().countPlayed("hit");
        first.ApplyDamage(deadly, nullptr);  // exactly 0
        first.ApplyDamage(50, nullptr);      // the same frame: the object is still there
        if (std::string(k.tag) == "Player") other.ApplyDamage(50, nullptr);
        EXPECT_EQ(hook.calls + otherHook.calls, 1);
        EXPECT_EQ(world.audio().countPlayed("hit") - sounds, 1);
        int wrecks = 0;
        for (GameObject* r : world.roots()) wrecks += r->name() == "Wreck" && r != &wreck ? 1 : 0;
        EXPECT_EQ(wrecks, 1);
        EXPECT_EQ(lm->remaintargets, k.targetsAfter);
        seconds(2.5f);
        int failures = 0;
        for (const auto& line : world.log().lines()) failures += line.text.find("Player is dead") != std::string::npos ? 1 : 0;
        EXPECT_EQ(failures, k.failures);
        for (GameObject* r : world.roots())
            if (r->name() == "Wreck" || r->name() == "Other form" || r->name() == "Target") world.destroy(*r);
        frames(1);
    }
}

// A level set-up gives the player's health back: the player can be hurt and die again.
TEST_F(Health, AfterALevelSetUpThePlayerCanDieAgain) {
    DamageManager& player = health("Robot", "Player");
    Hook& hook = player.gameObject().addComponent<Hook>();
    frames(1);
    player.ApplyDamage(DamageManager::playerHP, nullptr);
    EXPECT_EQ(hook.calls, 1);
    DamageManager::playerHP = levelmanager::kStartHealth;  // what the level set-up stores
    player.gameObject().setActive(true);
    player.ApplyDamage(1000, nullptr);
    EXPECT_EQ(DamageManager::playerHP, 2000);
    player.ApplyDamage(2000, nullptr);
    EXPECT_EQ(hook.calls, 2);
}

}  // namespace
}  // namespace mb::test
