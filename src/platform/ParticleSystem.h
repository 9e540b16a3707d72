#pragma once
// A particle system (smoke, fire, explosions): billboards emitted while playing.

#include "platform/Component.h"
#include "platform/Math.h"

namespace mb {

class ParticleSystem : public Component {
public:
    enum class Look { Smoke, Fire, Explosion, Sparks };

    Look look = Look::Smoke;
    bool playOnAwake = true;
    bool loop = true;
    float duration = 2.0f;      // seconds of one emission cycle
    float rate = 20.0f;         // particles per second
    float lifetime = 1.5f;      // seconds a particle lives
    float speed = 2.0f;
    float size = 0.5f;
    Color color{1, 1, 1, 1};

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    float playTime() const { return playTime_; }
    int playCount() const { return plays_; }

    void awake() override;
    void update() override;
    static void reflect(TypeBuilder<ParticleSystem>& t);

private:
    bool playing_ = false;
    float playTime_ = 0.0f;
    int plays_ = 0;
};

}  // namespace mb
