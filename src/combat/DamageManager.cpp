/*
 * Turns hits into lost health and, at zero, into a single death. ApplyDamage chooses by tag which
 * health to lower, then calls the FlightOnDead hook and Dead once nothing is left. Dead chooses by
 * tag again how the object leaves the level and what the level manager hears. start must come
 * before the first hit, since it sets the HPmax that the fire test halves.
 */
#include "combat/DamageManager.h"

#include <string>

#include "combat/Armour.h"
#include "combat/FlightOnDead.h"
#include "level/FailReasons.h"
#include "level/levelmanager.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace mb {

bool DamageManager::isPlayer() const { return gameObject().compareTag("Player"); }

std::int32_t DamageManager::health() const { return isPlayer() ? playerHP : HP; }

void DamageManager::start() {
    if (isPlayer()) {
        // Takes the shared health as it stands now, so the level set-up must have filled playerHP
        // before this runs.
        HPmax = playerHP;
    } else if (gameObject().compareTag("traffic")) {
        HP = kTrafficHealth;
        HPmax = kTrafficHealth;
    } else {
        HPmax = HP;
    }
    if (ParticleSystem* fire = OnFireParticle.get()) fire->stop();
}

void DamageManager::ApplyDamage(std::int32_t damage, GameObject* killer) {
    // Both values are tested whatever the object is: an enemy with 500 HP ignores hits while
    // playerHP is -10. A health of exactly 0 gets past this line and is left to the flags below.
    if (HP < 0 || playerHP < 0) return;
    if (isPlayer()) {
        if (playerHP > 0) playerDown_ = false;  // a level set-up has given the health back
        else if (playerDown_) return;
    } else if (dead_) {
        return;
    }
    // Comes before any subtraction, so that the health, the bars and the fire test all use the
    // damage the armour returns.
    if (const Armour* armour = gameObject().getComponent<Armour>()) damage = armour->absorb(damage, killer);

    World& w = world();
    if (!HitSound.empty()) {
        const int pick = w.random().range(0, static_cast<int>(HitSound.size()));
        w.audio().playClipAtPoint(HitSound[static_cast<std::size_t>(pick)], transform().position(), 1.0f,
                                  w.time().unscaledTime());
    }

    if (isPlayer()) {
        playerHP -= damage;
        if (Slider* bar = healthbar.get()) bar->setValue(bar->value() - static_cast<float>(damage));
        w.log().info("Player health is " + std::to_string(playerHP));
    } else {
        HP -= damage;
        if (GameObject* bar = enemybar.get()) {
            Vec3 s = bar->transform().localScale();
            s.x -= static_cast<float>(damage) * kBarPerDamage;
            bar->transform().setLocalScale(s);
        }
    }

    if (ParticleSystem* fire = OnFireParticle.get()) {
        // The half is cut to a whole number and the test is strict: with HPmax 75 the threshold is
        // 37, so 37 left starts no fire and 36 does.
        const auto threshold = static_cast<std::int32_t>(static_cast<float>(HPmax) * 0.5f);
        if (health() < threshold) fire->play();
    }

    if (health() > 0) return;
    // Runs before Dead, while the object is still active and its destruction has not been
    // requested.
    if (FlightOnDead* hook = gameObject().getComponent<FlightOnDead>()) hook->OnDead(killer);
    Dead();
}

void DamageManager::Dead() {
    World& w = world();
    dead_ = true;
    if (isPlayer()) playerDown_ = true;
    if (GameObject* effect = Effect.get()) {
        GameObject& copy = w.instantiate(*effect, transform().position(), transform().rotation());
        copy.setActive(true);  // the template waits inactive in the scene data
        Rigidbody* own = gameObject().getComponent<Rigidbody>();
        Rigidbody* body = copy.getComponent<Rigidbody>();
        if (own && body) {
            body->setVelocity(own->velocity());
            const Vec3 angles = w.random().rotation().eulerAngles();
            body->addTorque(angles * static_cast<float>(w.random().range(100, 2000)), ForceMode::Force);
        }
    }
    // The player's object is hidden, not destroyed, because waitfail still has to run on this
    // component.
    if (isPlayer()) {
        gameObject().setActive(false);
        invoke("waitfail", kFailDelay);
        return;
    }
    const bool traffic = gameObject().compareTag("traffic");
    w.destroy(gameObject());
    if (traffic) return;
    if (levelmanager* lm = levelmanager::instance.get()) lm->countfunt();
    else w.log().warning("DamageManager: no level manager to count the destroyed enemy");
}

void DamageManager::waitfail() {
    world().log().info("Player is dead: the level fails");
    if (levelmanager* lm = levelmanager::instance.get()) lm->fail(failreason::kDestroyed);
    else world().log().warning("DamageManager: no level manager to fail the level");
}

void DamageManager::reflect(TypeBuilder<DamageManager>& t) {
    // The op must keep the name that Dead passes to invoke. HPmax is left out because start
    // derives it.
    t.field("HitSound", &DamageManager::HitSound)
        .field("Effect", &DamageManager::Effect)
        .field("enemybar", &DamageManager::enemybar)
        .field("HP", &DamageManager::HP)
        .field("OnFireParticle", &DamageManager::OnFireParticle)
        .field("healthbar", &DamageManager::healthbar)
        .op("waitfail", &DamageManager::waitfail);
}

}  // namespace mb
