/*
 * Simulates particles on the CPU and works out how each one looks. update() matches the listed
 * systems to emitters by pointer, ages and moves the particles already out, drops the expired ones
 * and then adds new ones through emit(), so a new particle first moves on the next call.
 * particleLook() keeps no state: it derives colour and size from the particle's age, life and seed
 * and from the look and colour that update() last copied into the emitter.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/Transform.h"

namespace mb {

namespace {

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Glowing over what lies behind washes out to white in daylight; only sparks do it.
bool additiveLook(ParticleSystem::Look look) { return look == ParticleSystem::Look::Sparks; }

ParticleLook particleLook(const ParticleEmitter& e, const Particle& p) {
    float t = std::clamp(p.age / std::max(p.life, 1e-3f), 0.0f, 1.0f);
    float size = p.startSize + (p.endSize - p.startSize) * t;
    Color c;
    switch (e.look) {
        case ParticleSystem::Look::Smoke: {
            float grey = 0.55f + 0.25f * p.seed;
            // Smoke fades in over the first sixth of its life while thinning out steadily: at t =
            // 0.1 the fade is 0.6 * 0.9 = 0.54, at t = 0.5 it is 0.5.
            float fade = std::min(t * 6.0f, 1.0f) * (1.0f - t);
            c = {grey, grey, grey, 0.8f * fade};
            break;
        }
        case ParticleSystem::Look::Fire: {
            Color hot{1.0f, 0.9f, 0.5f, 1.0f}, mid{1.0f, 0.45f, 0.1f, 0.9f}, cold{0.6f, 0.08f, 0.02f, 0.0f};
            // Both halves meet at `mid` when t is 0.4, so the colour does not jump. At t = 0.7 it
            // is halfway from mid to cold, with alpha 0.45.
            c = t < 0.4f ? mix(hot, mid, t / 0.4f) : mix(mid, cold, (t - 0.4f) / 0.6f);
            break;
        }
        case ParticleSystem::Look::Explosion: {
            Color flash{1.0f, 0.95f, 0.7f, 1.0f}, burn{1.0f, 0.4f, 0.05f, 0.8f}, soot{0.2f, 0.15f, 0.12f, 0.0f};
            c = t < 0.25f ? mix(flash, burn, t / 0.25f) : mix(burn, soot, (t - 0.25f) / 0.75f);
            break;
        }
        case ParticleSystem::Look::Sparks: {
            c = {1.0f, 0.85f, 0.4f, 1.0f - t};
            break;
        }
    }
    return {tint(c, e.color), size};
}

Vec3 ParticleSimulation::randomDirection() {
    // Points outside the unit ball are thrown away, since keeping the cube's corners would favour
    // the diagonals; points near zero have no usable direction. About half the tries succeed, so
    // the fallback to up is very rare.
    for (int i = 0; i < 16; ++i) {
        Vec3 v{random01() * 2 - 1, random01() * 2 - 1, random01() * 2 - 1};
        float l = v.lengthSquared();
        if (l > 1e-4f && l <= 1.0f) return v / std::sqrt(l);
    }
    return Vec3::up();
}

void ParticleSimulation::emit(ParticleEmitter& e, const ParticleSystem& s, int count) {
    Vec3 origin = s.transform().position();
    Vec3 up = s.transform().up();
    // Particles beyond the cap are dropped, not owed: update() has already taken them off
    // `pending`.
    for (int i = 0; i < count && e.particles.size() < kMaxPerSystem; ++i) {
        Particle p;
        p.position = origin;
        // Lives spread from 0.75 to 1.25 times the lifetime, so 2 s gives 1.5 to 2.5 s and a burst
        // does not vanish all at once.
        p.life = std::max(s.lifetime, 0.05f) * (0.75f + 0.5f * random01());
        p.seed = random01();
        Vec3 jitter = randomDirection();
        switch (s.look) {
            case ParticleSystem::Look::Smoke:
                p.velocity = (up * (0.6f + 0.4f * random01()) + jitter * 0.3f) * s.speed;
                p.startSize = s.size;
                p.endSize = s.size * 2.5f;
                break;
            case ParticleSystem::Look::Fire:
                p.position += jitter * (s.size * 0.3f);
                p.velocity = (up + jitter * 0.2f) * s.speed;
                p.startSize = s.size;
                p.endSize = s.size * 0.3f;
                break;
            case ParticleSystem::Look::Explosion:
                p.velocity = jitter * (s.speed * (0.4f + 0.6f * random01()));
                p.startSize = s.size;
                p.endSize = s.size * 2.2f;
                break;
            case ParticleSystem::Look::Sparks:
                p.velocity = (jitter + up * 0.8f).normalized() * (s.speed * (0.6f + 0.4f * random01()));
                p.startSize = p.endSize = s.size * 0.3f;
                break;
        }
        e.particles.push_back(p);
    }
}

void ParticleSimulation::update(const std::vector<const ParticleSystem*>& systems, float dt) {
    for (ParticleEmitter& e : emitters_) e.seen = false;
    // Each system should be listed once, as a second entry would age its particles twice in the
    // same step.
    for (const ParticleSystem* s : systems) {
        auto it = std::find_if(emitters_.begin(), emitters_.end(),
                               [&](const ParticleEmitter& e) { return e.system.get() == s; });
        if (it == emitters_.end()) {
            ParticleEmitter e;
            e.system = Ref<Component>(const_cast<ParticleSystem*>(s));
            emitters_.push_back(std::move(e));
            // Adding to the vector may have moved its storage, so the iterator is taken afresh.
            it = emitters_.end() - 1;
        }
        ParticleEmitter& e = *it;
        e.seen = true;
        e.look = s->look;
        e.color = s->color;

        // Age and move what is out.
        for (Particle& p : e.particles) {
            p.age += dt;
            p.position += p.velocity * dt;
            if (e.look == ParticleSystem::Look::Sparks) p.velocity.y -= 9.81f * dt;
            // Drag: a step of 1/60 s keeps 97.5% of the velocity. The floor at zero stops a step
            // longer than 2/3 s from turning the particle back.
            if (e.look == ParticleSystem::Look::Smoke || e.look == ParticleSystem::Look::Explosion)
                p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);
        }
        std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.life; });

        // A new play restarts the cycle (and fires an explosion's burst).
        bool newPlay = s->playCount() != e.playsSeen;
        // Comparing counts catches a replay even if the system never stopped in between; several
        // plays since the last update give one restart.
        e.playsSeen = s->playCount();
        if (newPlay) {
            e.cycleTime = 0.0f;
            e.pending = 0.0f;
            if (s->look == ParticleSystem::Look::Explosion) emit(e, *s, static_cast<int>(std::max(s->rate, 1.0f)));
        }
        if (!s->isPlaying()) continue;
        float cycle = std::max(s->duration, 0.05f);
        e.cycleTime += dt;
        if (s->look == ParticleSystem::Look::Explosion) {
            if (s->loop && e.cycleTime >= cycle) {
                // Keeping the remainder holds the rhythm: with a cycle of 1 s, a time of 2.3
                // becomes 0.3, and one burst is fired however many cycles went by.
                e.cycleTime = std::fmod(e.cycleTime, cycle);
                emit(e, *s, static_cast<int>(std::max(s->rate, 1.0f)));
            }
            continue;
        }
        if (!s->loop && e.cycleTime > cycle) continue;
        e.pending += std::max(s->rate, 0.0f) * dt;
        // The fraction is carried over, so low rates still emit: 50 a second at 1/60 s owes 0.83,
        // giving no particle at first, then one with 0.67 left.
        int n = static_cast<int>(e.pending);
        e.pending -= static_cast<float>(n);
        emit(e, *s, n);
    }
    std::erase_if(emitters_, [](const ParticleEmitter& e) { return !e.seen || !e.system.present(); });
}

std::size_t ParticleSimulation::particleCount() const {
    std::size_t n = 0;
    for (const ParticleEmitter& e : emitters_) n += e.particles.size();
    return n;
}

}  // namespace mb
