#pragma once
// The beacon over the player's current goal: a tall light column standing on the goal and an icon
// floating above it, both in the colour of what the goal asks (a vehicle to take, a zone to reach,
// an enemy to destroy). It follows its target after everything has moved in the frame; without a
// target (or with one that is not active) the column and the icon hide.
//
// The target is usually set by MissionGoal; a beacon can also be pointed by the scene data. The
// HUD's GoalPointer reads the target and `distance()` to show where the goal lies and how far.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class Material;

// What a goal asks of the player; the order of the beacon's per-kind lists.
enum class GoalKind { Vehicle, Zone, Enemy };

class GoalBeacon : public Component {
public:
    static constexpr int kExecutionOrder = 100;  // after the cameras and movers of the frame

    Ref<GameObject> target;
    GoalKind kind = GoalKind::Zone;
    Ref<GameObject> origin;  // what `distance()` measures from (the player); none: no distance
    Ref<GameObject> column;   // a child: stands on the target
    Ref<GameObject> icon;     // a child: kept `iconHeight` metres above the target (what spins or
                              // bobs belongs on a child of it)
    float iconHeight = 4.5f;
    // Per kind (vehicle, zone, enemy): the column's and the icon's materials.
    std::vector<std::shared_ptr<Material>> columnMaterials;
    std::vector<std::shared_ptr<Material>> iconMaterials;

    // The target, when there is one to show.
    GameObject* shownTarget() const;
    // Metres along the ground from `origin` to the target; negative without either.
    float distance() const;
    // The icon's colour for a kind (white when the data gives none).
    Color colorOf(GoalKind k) const;

    void lateUpdate() override;
    static void reflect(TypeBuilder<GoalBeacon>& t);

private:
    void show(bool on);
    void dress();

    GoalKind dressedAs_ = GoalKind::Zone;
    bool dressed_ = false;
};

}  // namespace mb
