#pragma once
// The particles of the particle systems: simulated on the CPU in world space, drawn as camera-facing
// billboards. Each look has its own motion and colours: smoke rises, spreads and fades; fire rises,
// shrinks and burns from yellow to red; an explosion bursts out in every direction at each play;
// sparks fly out and fall. A system emits while it plays; `stop` ends the emission and the
// particles already out live their time. A system that is gone or inactive loses its particles.

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ParticleSystem.h"

namespace mb {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0.0f;
    float life = 1.0f;
    float startSize = 0.5f;
    float endSize = 0.5f;
    float seed = 0.0f;  // 0..1, varies the colour
};

struct ParticleEmitter {
    Ref<Component> system;
    ParticleSystem::Look look = ParticleSystem::Look::Smoke;
    Color color{1, 1, 1, 1};
    int playsSeen = 0;
    float pending = 0.0f;  // particles owed to the emission rate
    float cycleTime = 0.0f;
    std::vector<Particle> particles;
    bool seen = false;
};

// The colour and size of a particle now; additive looks (sparks) glow over what is behind them.
struct ParticleLook {
    Color color;
    float size;
};
ParticleLook particleLook(const ParticleEmitter& e, const Particle& p);
bool additiveLook(ParticleSystem::Look look);

class ParticleSimulation {
public:
    static constexpr std::size_t kMaxPerSystem = 2000;

    // Advances every listed system by `dt` seconds and forgets the ones not listed.
    void update(const std::vector<const ParticleSystem*>& systems, float dt);
    const std::vector<ParticleEmitter>& emitters() const { return emitters_; }
    std::size_t particleCount() const;

private:
    void emit(ParticleEmitter& e, const ParticleSystem& s, int count);
    float random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_); }
    Vec3 randomDirection();

    std::vector<ParticleEmitter> emitters_;
    std::minstd_rand rng_{12345};  // its own generator: the game's seeded one stays untouched
};

}  // namespace mb
