#pragma once
// The flight-and-weapons kit's flight controller: flies the aircraft it sits on while enabled.
// The pilot (the player's controls or the AI) writes the four inputs each frame; the kit's
// ArcadeFlight turns them into motion. The game itself only switches it on and off (a parking
// zone disables it to hold a landed aircraft); this base alone flies nothing.

#include <algorithm>

#include "platform/Component.h"

namespace mb {

class FlightController : public Component {
public:
    float throttle = 0.0f;  // 0..1
    float pitch = 0.0f;     // -1..1, positive noses up
    float roll = 0.0f;      // -1..1, positive rolls right
    float yaw = 0.0f;       // -1..1, positive turns right

    // Each input cut to its range.
    void setInputs(float throttleIn, float pitchIn, float rollIn, float yawIn) {
        throttle = clamp(throttleIn, 0.0f, 1.0f);
        pitch = clamp(pitchIn, -1.0f, 1.0f);
        roll = clamp(rollIn, -1.0f, 1.0f);
        yaw = clamp(yawIn, -1.0f, 1.0f);
    }
    // Forward speed in metres per second, as last flown.
    virtual float speed() const { return 0.0f; }

private:
    static float clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
};

}  // namespace mb
