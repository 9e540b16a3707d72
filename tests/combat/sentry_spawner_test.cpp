// The sentry picks the first watched object in range, turns flat toward it and fires a second
// later; the spawner tops its population up every few frames.
#include "CombatFixture.h"
#include "KitSupport.h"

#include "combat/Spawner.h"
#include "combat/enemywatch.h"
#include "platform/Renderer.h"

namespace mb::test {
namespace {

using Sentry = CombatTest;

// Checks two enemy behaviours frame by frame: a sentry that picks and shoots a target, and a
// spawner that copies a tagged template. The builder functions assemble each set-up inside a build
// scope and hand back pointers for the test to adjust and read. Sentry tests read the chosen
// target from the yaw after one frame, since the shot itself comes about 60 frames later. Spawner
// tests count the objects tagged "drone" at chosen frames.
struct SentrySet {
    enemywatch* watch;
    WeaponLauncher* gun;
    std::vector<GameObject*> targets;
};

// The order of the positions becomes the order of the watch list, which decides priority. An empty
// list leaves the targets for the caller to fill in before the first frame.
SentrySet sentry(World& world, std::vector<Vec3> at) {
    World::BuildScope scope(world);
    SentrySet s;
    GameObject& o = world.createObject("Sentry");
    GameObject& gun = world.createObject("Gun", &o);
    s.gun = &gun.addComponent<WeaponLauncher>();
    s.gun->InfinityAmmo = true;
    o.addComponent<WeaponController>();
    s.watch = &o.addComponent<enemywatch>();
    for (std::size_t k = 0; k < at.size(); ++k) {
        GameObject& t = world.createObject("Target" + std::to_string(k));
        t.transform().setPosition(at[k]);
        s.targets.push_back(&t);
        s.watch->target.push_back(&t);
    }
    return s;
}

TEST_F(Sentry, ChoosesBelowSixtyOnlyAndFiresOneSecondLater) {
    struct Case {
        float distance;
        bool chosen;
    };
    for (const Case c : {Case{60.0f, false}, Case{59.99f, true}}) {
        SCOPED_TRACE(c.distance);
        // Only entry 0 can be in range; the others stand at 500 and 600, far past the limit of 60,
        // so they cannot cause a shot.
        SentrySet s = sentry(world, {{c.distance, 0, 0}, {0, 0, 500}, {0, 0, 600}});
        frames(1);
        EXPECT_EQ(s.watch->isInvoking("Weapon"), c.chosen);
        // With the first frame this makes 60 frames, one second, and the queued call is still
        // pending; the next two frames carry it past its due time.
        frames(59);
        EXPECT_EQ(s.gun->shotsFired(), 0);
        frames(2);
        EXPECT_EQ(s.gun->shotsFired() > 0, c.chosen);
        world.destroyImmediate(s.watch->gameObject());
    }
}

TEST_F(Sentry, TheLowerIndexWinsOverANearerLaterOne) {
    SentrySet s = sentry(world, {{0, 0, 50}, {5, 0, 0}, {0, 0, -3}});
    frames(1);
    // Entry 1 would give a yaw of 90 and entry 2 a yaw of 180, so the angle alone tells which
    // target was taken.
    EXPECT_NEAR(s.watch->transform().eulerAngles().y, 0.0f, 0.01f);  // toward +z: entry 0
}

TEST_F(Sentry, InactiveTargetsAreSkipped) {
    SentrySet s = sentry(world, {{0, 0, 50}, {30, 0, 0}, {0, 0, -3}});
    s.targets[0]->setActive(false);
    frames(1);
    EXPECT_NEAR(s.watch->transform().eulerAngles().y, 90.0f, 0.01f);  // entry 1, along +x
}

TEST_F(Sentry, ATargetHighAboveTurnsItFlatWithoutPitch) {
    // The target is about 36 away (20 across, 30 up), so it is in range; looking straight at it
    // would pitch the sentry by some 56 degrees.
    SentrySet s = sentry(world, {{-20, 30, 0}, {0, 0, 500}, {0, 0, 500}});
    frames(1);
    const Vec3 e = s.watch->transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 0.01f);
    EXPECT_NEAR(e.z, 0.0f, 0.01f);
    EXPECT_NEAR(e.y, 270.0f, 0.01f);
}

using ArmedSentry = KitTest;

TEST_F(ArmedSentry, ItShootsThePlayerThroughItsWeaponAndKeepsFiringForASecondAfterLosingIt) {
    DamageManager& player = health("Robot", "Player", 1000, {0, 0, 20});
    player.gameObject().addComponent<BoxCollider>();
    SentrySet s = sentry(world, {});
    s.watch->target = {&player.gameObject(), &player.gameObject(), &player.gameObject()};
    s.gun->Damage = 100;
    s.gun->FireRate = 0.5f;
    frames(1);
    frames(60 * 3);
    EXPECT_LT(DamageManager::playerHP, 3000);
    player.gameObject().setActive(false);
    const int shots = s.gun->shotsFired();
    // Calls wait at most 60 frames, so 62 are enough to drain the queue; with a fire rate of 0.5 s
    // at least one of them gets a shot off.
    frames(62);
    EXPECT_GT(s.gun->shotsFired(), shots);  // the calls queued in the last second still fire
    const int later = s.gun->shotsFired();
    frames(120);
    EXPECT_EQ(s.gun->shotsFired(), later);
}

using Spawning = CombatTest;

struct SpawnSet {
    Spawner* spawner;
    GameObject* templ;
};

SpawnSet spawner(World& world, float limit, std::int32_t frames, std::int32_t radius, Vec3 templScale = {1, 1, 1}) {
    World::BuildScope scope(world);
    GameObject& t = world.createObject("Drone");
    t.setTag("drone");
    t.transform().setLocalScale(templScale);
    // The inactive template carries the tag too, yet the counts below start at 0: it must stay
    // inactive to be left out of the population.
    t.setActive(false);
    GameObject& o = world.createObject("Spawner");
    o.transform().setPosition({100, 0, 100});
    o.addComponent<MeshRenderer>();
    Spawner& s = o.addComponent<Spawner>();
    s.Objectman = &t;
    s.enemyCount = limit;
    s.timeSpawnMax = frames;
    s.radiun = radius;
    return {&s, &t};
}

// A timeSpawnMax of 0 means every tenth frame, not every frame: copies come at frames 10, 20 and
// 30, and then the limit of 3 holds. A radius of 0 puts them right above the spawner, at height
// 20.
TEST_F(Spawning, WithZeroFramesItCopiesEveryTenthFrameUpToTheLimitAndHidesItsMesh) {
    SpawnSet s = spawner(world, 3, 0, 0);
    frames(1);
    EXPECT_FALSE(s.spawner->gameObject().getComponent<MeshRenderer>()->enabled());
    frames(8);
    EXPECT_EQ(world.findAllWithTag("drone").size(), 0u);
    frames(1);  // the 10th frame
    EXPECT_EQ(world.findAllWithTag("drone").size(), 1u);
    frames(20);
    EXPECT_EQ(world.findAllWithTag("drone").size(), 3u);
    frames(100);
    EXPECT_EQ(world.findAllWithTag("drone").size(), 3u);
    EXPECT_EQ(world.findAllWithTag("drone")[0]->transform().position(), (Vec3{100, 20, 100}));
}

TEST_F(Spawning, AfterALossAFullPopulationSpawnsAtOnceAndForeignTaggedObjectsCount) {
    SpawnSet s = spawner(world, 3, 10, 5);
    GameObject& stranger = world.createObject("Stranger");
    stranger.setTag("drone");
    frames(30);
    ASSERT_EQ(world.findAllWithTag("drone").size(), 3u);  // two copies and the stranger
    // The wait keeps running while the population is full, so the loss is made good on the next
    // update instead of after a new wait, and timeSpawn starts again from 0.
    frames(40);
    world.destroy(stranger);
    frames(1);  // removed at the end of this frame
    frames(1);
    EXPECT_EQ(world.findAllWithTag("drone").size(), 3u);
    EXPECT_EQ(s.spawner->timeSpawn, 0.0f);
}

TEST_F(Spawning, CopiesLandInTheSquareWithTheirSizeDrawnAndTheTemplateScaleInYAndZ) {
    // The template's x scale differs from its y and z so that the checks below can tell them
    // apart: copies take that 2 for both y and z, and x is drawn anew.
    spawner(world, 200, 1, 4, {2, 1, 1});
    frames(150);
    std::vector<GameObject*> copies = world.findAllWithTag("drone");
    ASSERT_GT(copies.size(), 100u);
    for (GameObject* c : copies) {
        const Vec3 p = c->transform().position();
        const Vec3 sc = c->transform().localScale();
        EXPECT_GE(p.x, 96.0f);
        // With a radius of 4 the offsets run from -4 to 3, the upper end left out, which gives 96
        // to 103 around 100.
        EXPECT_LE(p.x, 103.0f);
        EXPECT_GE(p.z, 96.0f);
        EXPECT_LE(p.z, 103.0f);
        EXPECT_EQ(p.y, 20.0f);
        EXPECT_GE(sc.x, 5.0f);
        EXPECT_LE(sc.x, 19.0f);
        EXPECT_EQ(sc.y, 2.0f);
        EXPECT_EQ(sc.z, 2.0f);
    }
}

TEST_F(Spawning, AMissingTemplateOnlyLogsOnce) {
    SpawnSet s = spawner(world, 3, 0, 0);
    world.destroyImmediate(*s.templ);
    // Copies would be due at frames 10, 20 and 30, so a message for each failed attempt would show
    // up as three lines.
    frames(30);
    EXPECT_TRUE(world.log().contains("its template is missing"));
    int lines = 0;
    for (const Log::Line& l : world.log().lines()) lines += l.text.find("template is missing") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace mb::test
