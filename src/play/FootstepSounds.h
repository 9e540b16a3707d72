#pragma once
// Footsteps for a walking character: every `stride` metres that the CharacterMotor on this object
// covers on the ground, `clip` plays once at its feet, a little louder when it runs.

#include <string>

#include "platform/Component.h"

namespace mb {

class FootstepSounds : public Component {
public:
    std::string clip = "footstep";
    float stride = 0.8f;  // metres between steps
    float volume = 0.6f;

    int steps() const { return steps_; }

    void update() override;
    static void reflect(TypeBuilder<FootstepSounds>& t);

private:
    float travelled_ = 0.0f;
    int steps_ = 0;
};

}  // namespace mb
