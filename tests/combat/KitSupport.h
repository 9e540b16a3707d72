#pragma once
// Pieces for the kit tests: a target that writes down every hit, a solid box, a shooter.

#include <utility>
#include <vector>

#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"
#include "platform/Damageable.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace mb::test {

class HitLog : public Damageable {
public:
    std::vector<std::pair<std::int32_t, GameObject*>> hits;
    void ApplyDamage(std::int32_t damage, GameObject* killer) override { hits.emplace_back(damage, killer); }
};

inline GameObject& solidBox(World& w, const std::string& name, Vec3 at, Vec3 size = {2, 2, 2}) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// A shooter at `at` looking along +z with one launcher on a child.
inline WeaponController& shooter(World& w, Vec3 at, WeaponLauncher** launcher = nullptr) {
    World::BuildScope scope(w);
    GameObject& o = w.createObject("Shooter");
    o.transform().setPosition(at);
    GameObject& gun = w.createObject("Gun", &o);
    WeaponLauncher& l = gun.addComponent<WeaponLauncher>();
    if (launcher) *launcher = &l;
    return o.addComponent<WeaponController>();
}

}  // namespace mb::test
