#pragma once
// A person who falls when a vehicle strikes them hard. A person's collider is a trigger, so that a
// vehicle driving into them is not stopped as by a wall: when the solid collider of a vehicle (a
// body with a VehicleController) enters it at `minImpactSpeed` or faster, the person's path mover
// pauses, the walking animators stop and the person tips over, away from the vehicle, in a short
// turn. After `lieSeconds` ("getup") they stand where they were struck, facing the way they were
// going, and walk on. No score, nothing else happens; a person already down ignores more hits.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Reflection.h"

namespace mb {

class Knockdown : public Component {
public:
    float minImpactSpeed = 5.0f;  // metres per second of the vehicle relative to the person
    float lieSeconds = 4.0f;

    bool down() const { return down_; }

    void onTriggerEnter(Collider& other) override;
    // The delayed call "getup": back on the feet where the hit came.
    void getup();

    static void reflect(TypeBuilder<Knockdown>& t);

private:
    void fall(Vec3 vehicleVelocity);
    void setWalking(bool on);

    bool down_ = false;
    bool resume_ = false;  // the mover ran when the hit came
    Vec3 standPosition_;
    Quat standRotation_;
};

}  // namespace mb
