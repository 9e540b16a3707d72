#pragma once
// The beacon over the player's current goal: a tall light column standing on the goal and an icon
// floating above it, both in the colour of what the goal asks (a vehicle to take, a zone to reach,
// an enemy to destroy). It follows its target after everything has moved in the frame; without a
// target (or with one that is not active) the column and the icon hide.
//
// A goal farther from the player's camera than `nearDistance` would be lost in the fog or beyond
// the draw distance of the lower quality levels: the beacon is then drawn that far from the camera
// on the line to the goal, scaled down by the same ratio, so that it stands on the screen where
// the far one would and shows through what lies between it and the goal; its column and icon are
// thinned only by the square root of that ratio, so that a far goal still shows a few pixels wide.
// (The beacon sets the local scale of `column` and `icon`.)
//
// The target is usually set by MissionGoal; a beacon can also be pointed by the scene data. The
// HUD's GoalPointer reads the target and `distance()` to show where the goal lies and how far.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace mb {

class Camera;
class Material;

// What a goal asks of the player; the order of the beacon's per-kind lists.
enum class GoalKind { Vehicle, Zone, Enemy };

class GoalBeacon : public Component {
public:
    static constexpr int kExecutionOrder = 100;  // after the cameras and movers of the frame

    Ref<GameObject> target;
    GoalKind kind = GoalKind::Zone;
    Ref<GameObject> origin;  // what `distance()` measures from (the player); none: no distance
    Ref<GameObject> column;   // a child: stands on the target (its base at the beacon's origin)
    Ref<GameObject> icon;     // a child: kept `iconHeight` metres above the target (what spins or
                              // bobs belongs on a child of it)
    float iconHeight = 4.5f;
    float nearDistance = 45.0f;  // metres from the camera
    // Per kind (vehicle, zone, enemy): the column's and the icon's materials.
    std::vector<std::shared_ptr<Material>> columnMaterials;
    std::vector<std::shared_ptr<Material>> iconMaterials;

    // The target, when there is one to show.
    GameObject* shownTarget() const;
    // Metres along the ground from `origin` to the target; negative without either.
    float distance() const;
    // The icon's colour for a kind (white when the data gives none).
    Color colorOf(GoalKind k) const;

    void start() override;
    void lateUpdate() override;
    static void reflect(TypeBuilder<GoalBeacon>& t);

private:
    void show(bool on);
    void dress();
    void stand(Vec3 at);

    std::vector<Ref<Camera>> cameras_;  // the scene's, found at the start
    GoalKind dressedAs_ = GoalKind::Zone;
    bool dressed_ = false;
};

}  // namespace mb
