#pragma once
// The seat of an aircraft the player can take. Standing within `reach` of the aircraft's body, the
// robot gets in with the vehicle action: the robot goes away, the aircraft's flight controller and
// player controller come on (it flies where its nose points from then on), and the player's camera
// and minimap follow it. Until then the aircraft stands on its
// wheels with both switched off (the scene data has them disabled).
//
// There is no getting out in the air: the vehicle action while flying says so. The aircraft is
// left where a parking zone holds it (the zone switches its flight controller off).
//
// The player, camera, minimap and prompt are the scene's VehicleUser's: the aircraft may live in a
// level file that cannot link to them.

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class VehicleUser;

class Cockpit : public Component {
public:
    float reach = 4.0f;           // metres between the player and the aircraft's body
    float cameraDistance = 16.0f;  // the chase view
    float cameraHeight = 3.0f;

    bool flown() const { return flown_; }
    // The player is on foot within reach of this aircraft.
    bool inReach(const VehicleUser& user) const;
    // Puts the player in; false when nobody can get in now.
    bool board();

    void update() override;
    static void reflect(TypeBuilder<Cockpit>& t);

    // The aircraft within reach of the player of `user`, if any.
    static Cockpit* near(World& world, const VehicleUser& user);
    // The aircraft the player sits in (flying, or held by a parking zone), if any.
    static Cockpit* occupied(World& world);

private:
    static Ref<Cockpit>& boarded();  // the last one the player got into
    bool flown_ = false;
};

}  // namespace mb
