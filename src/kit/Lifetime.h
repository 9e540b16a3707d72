#pragma once
// Destroys its object after a number of seconds of scaled time: shots, tracers, flashes and
// explosions never outlive their use, so a long fight does not grow the scene.

#include "platform/Component.h"

namespace mb {

class Lifetime : public Component {
public:
    float LifeTime = 2.0f;  // seconds

    void update() override;
    float age() const { return age_; }
    static void reflect(TypeBuilder<Lifetime>& t);

private:
    float age_ = 0.0f;
};

}  // namespace mb
