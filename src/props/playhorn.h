#pragma once
// The horn of the traffic: playhorn1() plays `impact` once on `audio` at 0.7 of its volume, on top
// of whatever the source plays. Traffic cars find it as the active object named "horn".

#include <memory>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Reflection.h"

namespace mb {

class playhorn : public Component {
public:
    static constexpr float kVolumeScale = 0.7f;

    std::shared_ptr<AudioClip> impact;
    Ref<AudioSource> audio;

    void playhorn1();

    static void reflect(TypeBuilder<playhorn>& t);
};

}  // namespace mb
