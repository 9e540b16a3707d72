#pragma once
// The kit's arcade flight: throttle sets a speed between the limits, pitch, roll and yaw turn the
// aircraft at fixed rates, a bank turns it too, and it never stalls or sinks: it flies where its
// nose points. With a rigid body it sets the body's velocity (so it crashes into what it meets);
// without one it moves its transform. Switched off, it lets gravity have the body again.

#include "platform/FlightController.h"

namespace mb {

class ArcadeFlight : public FlightController {
public:
    float MinSpeed = 8.0f;    // metres per second
    float MaxSpeed = 60.0f;
    float Acceleration = 0.8f;  // share of the speed gap closed per second
    float PitchRate = 60.0f;  // degrees per second at full input
    float RollRate = 90.0f;
    float YawRate = 35.0f;
    float BankTurn = 45.0f;   // degrees per second of turn at a 90 degree bank
    float LevelRate = 1.5f;   // how fast the wings level without roll input

    float speed() const override { return speed_; }
    void start() override;
    void fixedUpdate() override;
    void onDisable() override;
    static void reflect(TypeBuilder<ArcadeFlight>& t);

private:
    float speed_ = 0.0f;
};

}  // namespace mb
