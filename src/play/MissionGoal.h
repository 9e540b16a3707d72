#pragma once
// The player's current goal in the level being played, worked out from the mission's own data:
// the level's set-up object (the level manager's `levels` entry for the level played), the zones
// under it that are still open (active, their trigger on), the vehicles those zones want (their
// `mainvehicle`; for a collection zone, the level's vehicles named like its dummy models) and the
// level's enemies (what can be hurt under the set-up object, and the copies its spawners made).
//
//   0. on foot, with an aircraft of the level that nobody flies yet: the nearest, to take;
//   1. an enemy still standing: the nearest, to destroy;
//   2. else, in (or being) a vehicle an open zone wants: the nearest such zone, to reach;
//   3. else a vehicle an open zone wants: the nearest, to take;
//   4. else an open zone that wants no vehicle the level has: the nearest, to reach;
//   5. else none (between two steps of a mission, after the last one).
//
// Objects tagged "traffic" are never wanted, whatever the data says. The goal is worked out again
// every `refreshInterval` seconds and at once when the player gets in or out; `beacon` is pointed
// at it (kind and distance origin included), `minimap` shows it with the open zones and the
// wanted vehicles. Without a level manager, or with a level that has nothing to do, there is no
// goal and the beacon hides.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Minimap.h"
#include "play/GoalBeacon.h"

namespace mb {

class Cockpit;
class Damageable;
class VehicleUser;
class WaitBarZone;

class MissionGoal : public Component {
public:
    Ref<GoalBeacon> beacon;
    Ref<Minimap> minimap;
    Ref<VehicleUser> vehicleUser;  // tells which vehicle the player drives
    float refreshInterval = 0.25f;  // seconds

    GameObject* goal() const { return goal_.get(); }
    GoalKind kind() const { return kind_; }
    // The vehicles the open zones want, the driven one included, as of the last look.
    const std::vector<Ref<GameObject>>& wantedVehicles() const { return wanted_; }
    // What the player controls now: the vehicle it drives, else its shown form; nullptr if none.
    GameObject* controlled() const;

    // Works the goal out now.
    void refresh();

    void update() override;
    static void reflect(TypeBuilder<MissionGoal>& t);

private:
    struct Zone {
        Ref<WaitBarZone> zone;
        std::vector<Ref<GameObject>> collects;  // a collection zone's vehicles, found by name
    };
    GameObject* levelRoot() const;
    void learn(GameObject& level);
    // Appends the vehicles the zone wants to `out` (each once).
    void addWantedBy(const Zone& z, std::vector<GameObject*>& out) const;
    void collectEnemies(std::vector<GameObject*>& out) const;
    void showOnMinimap();

    Ref<GameObject> level_;  // the set-up object learnt
    std::vector<Zone> zones_;
    std::vector<Ref<Damageable>> enemies_;
    std::vector<std::string> spawnedTags_;  // the tags of the level's spawners' templates
    std::vector<Ref<Cockpit>> cockpits_;    // the level's aircraft that the player can take
    std::vector<Ref<GameObject>> wanted_;
    Ref<GameObject> goal_;
    GoalKind kind_ = GoalKind::Zone;
    // Kept between looks so that a look allocates nothing once they have grown.
    std::vector<GameObject*> openZones_, zonesForMe_, bareZones_, vehicles_, enemiesNow_, wants_, aircraft_;
    std::vector<MinimapIcon> icons_;
    Ref<GameObject> lastControlled_;
    Vec3 lastPosition_;  // of what the player controlled last (during a form change: none)
    float sinceLook_ = 1e9f;
};

}  // namespace mb
