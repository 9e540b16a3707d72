#pragma once
// A blast: when it starts it damages every object with health whose colliders reach into its
// radius, each once however many of its colliders are inside, with its owner as the killer, and
// plays its sound at its position. Its particles and its Lifetime do the rest.

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class AudioClip;

class Explosion : public Component {
public:
    std::int32_t Damage = 300;
    float Radius = 6.0f;
    Ref<GameObject> Owner;  // the shooter; set by what made the blast
    std::shared_ptr<AudioClip> Sound;

    void start() override;
    // How many objects the blast damaged.
    int victims() const { return victims_; }
    static void reflect(TypeBuilder<Explosion>& t);

private:
    int victims_ = 0;
};

}  // namespace mb
