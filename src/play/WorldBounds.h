#pragma once
// Nothing leaves the world: every moving body (a vehicle, a character, a loose dynamic body) that
// falls below the box's floor or drives out past its sides is put back, at rest, at the last
// place where it was safe: a vehicle on its wheels, a character on the ground, anything else at
// rest, each inside the box. The bodies are looked at every `checkInterval` seconds and safe
// places taken every `safeInterval`; a body that has none yet is set on the ground below the
// nearest point inside the box. An aircraft in flight is turned back at the edge instead: put at
// its last place inside, heading for the middle, still flying.
//
// One per scene, on any object that stays active; its box is the playable ground in world
// coordinates. Kinematic bodies other than characters, and static colliders, are left alone.

#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class Rigidbody;

class WorldBounds : public Component {
public:
    Vec3 min{-120.0f, -10.0f, -120.0f};
    Vec3 max{120.0f, 500.0f, 120.0f};
    float checkInterval = 0.1f;  // seconds between looks at the bodies
    float safeInterval = 0.25f;  // seconds between safe places
    float lift = 0.5f;           // metres above the safe place when put back

    // How many times a body was put back since the scene started.
    int putBacks() const { return putBacks_; }
    bool inside(Vec3 p) const;

    void fixedUpdate() override;
    static void reflect(TypeBuilder<WorldBounds>& t);

private:
    struct Safe {
        Ref<GameObject> object;
        Vec3 position;
        Quat rotation;
        bool known = false;
    };
    void putBack(GameObject& o, Safe& safe);

    std::unordered_map<const GameObject*, Safe> safe_;
    std::vector<Rigidbody*> bodies_;  // the bodies of one check, kept between checks
    float sinceSafe_ = 0.0f;
    float sinceCheck_ = 0.0f;
    int putBacks_ = 0;
};

}  // namespace mb
