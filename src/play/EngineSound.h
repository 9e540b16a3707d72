#pragma once
// The sound of a vehicle someone drives: three looping engine notes (low, middle, high) blended
// by the speed, so that the note rises as the vehicle goes faster and the throttle makes it
// louder; and the tyres screeching when it brakes hard or slides sideways at speed. Silent while
// nobody drives. The notes play on audio sources this component adds to its object.
//
//   truck    Rigidbody, BoxCollider, VehicleController, EngineSound

#include <array>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace mb {

class AudioSource;

class EngineSound : public Component {
public:
    float volume = 0.5f;
    float screechSpeed = 8.0f;    // m/s; hard braking faster than this screeches
    float slideSpeed = 4.0f;      // m/s sideways that screeches

    // The volume of each note now (low, middle, high), and how often the tyres screeched.
    std::array<float, 3> noteVolumes() const;
    int screeches() const { return screeches_; }

    void start() override;
    void update() override;
    void onDisable() override;
    static void reflect(TypeBuilder<EngineSound>& t);

private:
    std::array<Ref<AudioSource>, 3> notes_;
    bool playing_ = false;
    float sinceScreech_ = 10.0f;
    int screeches_ = 0;
};

}  // namespace mb
