// Particle systems: emission while playing, stop and the particles that live on, an explosion's
// burst for every play, systems that go away.
#include <gtest/gtest.h>

#include "platform/PlatformTypes.h"
#include "platform/Reflection.h"
#include "engine/render/Particles.h"
#include "platform/World.h"

namespace mb {
namespace {

// A simulation fed by hand checks how many particles are alive, step by step. The fixture builds
// one playing system high above the ground, and each test passes the list of systems to the
// simulation, which keeps the particles between updates. Play and stop on the component take
// effect at the next update. The last test needs no world and compares colours directly.
class ParticlesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformTypes(TypeRegistry::global());
        GameObject& o = world.createObject("chimney");
        o.transform().setPosition({0, 10, 0});
        smoke = &o.addComponent<ParticleSystem>();
        smoke->rate = 20;
        smoke->lifetime = 1.0f;
        world.runPendingStarts();
    }
    void run(float seconds) {
        // Adding 0.05 in floats can end a step early or late, so checks after a run allow a range.
        for (float t = 0; t < seconds; t += 0.05f) sim.update({smoke}, 0.05f);
    }

    World world;
    ParticleSystem* smoke = nullptr;
    ParticleSimulation sim;
};

TEST_F(ParticlesFixture, EmitsWhilePlayingAndRises) {
    ASSERT_TRUE(smoke->isPlaying());  // plays on awake
    run(1.0f);
    // About rate x lifetime alive, each above where it started.
    EXPECT_GT(sim.particleCount(), 12u);
    // 20 a second living 1 s makes about 20; the bounds leave room on both sides.
    EXPECT_LT(sim.particleCount(), 30u);
    for (const Particle& p : sim.emitters()[0].particles) EXPECT_GE(p.position.y, 10.0f);
}

TEST_F(ParticlesFixture, StopEndsTheEmissionAndTheRestFadeOut) {
    run(1.0f);
    smoke->stop();
    // One short step after the stop: 0.05 s against a 1 s lifetime, so earlier particles must
    // still be there.
    sim.update({smoke}, 0.05f);
    std::size_t after = sim.particleCount();
    EXPECT_GT(after, 0u);
    run(2.0f);  // longer than any particle lives
    EXPECT_EQ(sim.particleCount(), 0u);
}

TEST_F(ParticlesFixture, AnExplosionBurstsAtEveryPlay) {
    smoke->look = ParticleSystem::Look::Explosion;
    smoke->loop = false;
    smoke->rate = 30;
    // Stopped before the first update, so the bursts are counted from zero.
    smoke->stop();
    run(2.0f);
    EXPECT_EQ(sim.particleCount(), 0u);
    smoke->play();
    // At a steady 30 a second, 0.01 s would give less than one particle; the 30 are a burst the
    // size of the rate.
    sim.update({smoke}, 0.01f);
    EXPECT_EQ(sim.particleCount(), 30u);
    smoke->play();
    sim.update({smoke}, 0.01f);
    EXPECT_EQ(sim.particleCount(), 60u);
}

TEST_F(ParticlesFixture, ASystemNoLongerListedLosesItsParticles) {
    run(0.5f);
    // Unlike stop, leaving the list drops the emitter and its particles at once, without a fade.
    sim.update({}, 0.05f);  // its object went inactive
    EXPECT_EQ(sim.particleCount(), 0u);
    EXPECT_TRUE(sim.emitters().empty());
}

TEST(ParticleLooks, FadeOverTheirLife) {
    for (auto look : {ParticleSystem::Look::Smoke, ParticleSystem::Look::Fire, ParticleSystem::Look::Explosion,
                      ParticleSystem::Look::Sparks}) {
        ParticleEmitter e;
        e.look = look;
        Particle young, old;
        young.age = 0.3f;
        old.age = 0.99f;
        young.life = old.life = 1.0f;
        EXPECT_GT(particleLook(e, young).color.a, particleLook(e, old).color.a) << static_cast<int>(look);
    }
}

}  // namespace
}  // namespace mb
