#pragma once
// The health of one object that can be hurt: the player (tag "Player"), a traffic vehicle (tag
// "traffic") or an enemy (any other tag). Weapons, explosions and crashes call ApplyDamage; the
// component plays a hit sound, shrinks the health bar, sets the object on fire below half health
// and at zero runs the death: the death hook, the death effect, then an enemy is destroyed and
// counted as a target, traffic is destroyed uncounted, and the player is hidden and the level
// fails 2 s later ("waitfail"). An Armour on the object takes its share of each hit first.
//
// The player's health is one value for the whole run (playerHP), not a field: every form shares
// it. Once it has dropped below zero no object takes damage any more, until the next level set-up.
//
// An object dies once: a hit on an enemy or a traffic car that has died (it stays in the world
// until the end of the frame) changes nothing, and neither does a hit on the player, in any form,
// while the health that killed it has not been given back by a level set-up.

#include <cstdint>
#include <memory>
#include <vector>

#include "level/RunWideValues.h"
#include "platform/Damageable.h"
#include "platform/ParticleSystem.h"
#include "platform/Slider.h"

namespace mb {

class AudioClip;

class DamageManager : public Damageable {
public:
    static constexpr float kBarPerDamage = 0.003333f;  // the health bar's x scale lost per point
    static constexpr float kFailDelay = 2.0f;
    static constexpr std::int32_t kTrafficHealth = 100;

    // The player's health, shared by every form and kept for the whole run (scene loads included).
    // 0 when the program starts; the level manager sets it at every level set-up.
    static inline std::int32_t& playerHP = runwide::playerHP;

    std::vector<std::shared_ptr<AudioClip>> HitSound;  // one is played per hit, at random
    Ref<GameObject> Effect;       // optional: copied at the death
    Ref<GameObject> enemybar;     // optional: its local x scale shrinks with damage
    std::int32_t HP = 1000;       // the object's own health (not the player's)
    Ref<ParticleSystem> OnFireParticle;  // optional: plays below half health
    Ref<Slider> healthbar;        // the player's health bar on the HUD

    void start() override;
    void ApplyDamage(std::int32_t damage, GameObject* killer) override;

    std::int32_t maxHealth() const { return HPmax; }
    // The health the branch of this object reads: playerHP for the player, else HP.
    std::int32_t health() const;

    static void reflect(TypeBuilder<DamageManager>& t);

private:
    bool isPlayer() const;
    void Dead();
    void waitfail();

    std::int32_t HPmax = 0;
    bool dead_ = false;  // this object's death has run
    // The player's death has run and playerHP has not been raised above 0 since.
    static inline bool playerDown_ = false;
};

}  // namespace mb
