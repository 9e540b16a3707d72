#pragma once
// Small combat worlds built in code: a level manager to count targets and fail the level, the
// combat types registered, objects with health, and (for the kit tests) the Bullet backend.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RegisterTypes.h"
#include "combat/DamageManager.h"
#include "engine/physics/BulletPhysics.h"
#include "level/levelmanager.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace mb::test {

class CombatTest : public ::testing::Test {
protected:
    World world;
    levelmanager* lm = nullptr;
    std::shared_ptr<AudioClip> hit = std::make_shared<AudioClip>("hit");

    explicit CombatTest(bool bullet = false) {
        registerAllTypes();
        if (bullet) world.physics().setBackend(makeBulletPhysics(world));
        // The level manager waits on an inactive object: it only counts and fails here.
        GameObject& holder = world.createObject("LevelManager");
        holder.setActive(false);
        lm = &holder.addComponent<levelmanager>();
        lm->remaintargets = 10;
        levelmanager::instance = lm;
        DamageManager::playerHP = levelmanager::kStartHealth;
    }
    ~CombatTest() override {
        levelmanager::instance.reset();
        DamageManager::playerHP = 0;
    }

    // An object with health, built and started.
    DamageManager& health(const std::string& name, const std::string& tag, std::int32_t hp = 1000,
                          Vec3 at = {0, 0, 0}) {
        World::BuildScope scope(world);
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        DamageManager& d = o.addComponent<DamageManager>();
        d.HP = hp;
        d.HitSound = {hit};
        return d;
    }

    void frames(int n) {
        for (int k = 0; k < n; ++k) world.frame(1.0f / 60.0f);
    }
    void seconds(float s) { steps(static_cast<int>(s / Time::kFixedStep + 0.5f)); }
    void steps(int n) {
        for (int k = 0; k < n; ++k) world.frame(Time::kFixedStep);
    }
};

class KitTest : public CombatTest {
protected:
    KitTest() : CombatTest(true) {}
};

}  // namespace mb::test
