#pragma once
// A missile that turns toward its target as it flies. Without a target it locks on the object
// with health nearest to its nose within its seek range and cone (never its shooter's).

#include "kit/Projectile.h"

namespace mb {

class HomingMissile : public Projectile {
public:
    Ref<GameObject> Target;
    float TurnRate = 120.0f;   // degrees per second
    float SeekRange = 80.0f;
    float SeekAngle = 40.0f;   // half the cone, degrees

    static void reflect(TypeBuilder<HomingMissile>& t);

protected:
    void steer(float dt) override;

private:
    GameObject* seek();
};

}  // namespace mb
