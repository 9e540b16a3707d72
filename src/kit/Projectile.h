#pragma once
// A shot in flight: it moves by its velocity (with a share of gravity) every physics step and
// sweeps a ray over the way it moved, so a fast shot cannot pass through a thin target. On the
// first solid collider that is not its shooter's it delivers its damage with the shooter as the
// killer, or, when it carries an explosion template, sets that off at the hit point instead, and
// is gone. A shot that hits nothing is removed when its lifetime ends. The blast deals its own
// damage times the shot's BlastScale, which the shooter's weapon controller sets (the variant's
// damage), so a rocket is as much stronger as a bullet.

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace mb {

class Projectile : public Component {
public:
    std::int32_t Damage = 20;
    float Speed = 120.0f;        // launch speed, metres per second, along the object's forward
    float LifeTime = 3.0f;       // seconds before a shot that hit nothing is removed
    float Gravity = 0.0f;        // share of the world's gravity (0: straight line)
    Ref<GameObject> Explosion;   // optional template: copied at the hit point, it does the damage
    float BlastScale = 1.0f;     // the blast's damage is its own times this
    Ref<GameObject> Owner;       // the shooter

    // Sets the flight: the launcher calls it as the shot leaves.
    void launch(GameObject* owner, Vec3 velocity);
    Vec3 velocity() const { return velocity_; }
    bool hasHit() const { return hit_; }

    void start() override;
    void fixedUpdate() override;
    void update() override;
    static void reflect(TypeBuilder<Projectile>& t);

protected:
    // Turns the velocity before the step (homing missiles); the straight shot does nothing.
    virtual void steer(float /*dt*/) {}
    Vec3 velocity_;

private:
    void impact(Vec3 point, GameObject& other);
    bool launched_ = false;
    bool hit_ = false;
    float age_ = 0.0f;
};

}  // namespace mb
