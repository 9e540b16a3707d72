#pragma once
// The minimap: a small map of the world round the transform it follows, drawn into the rectangle
// of a user-interface element (`frame`) from the scene's own data: the static world seen from
// above (roads, pavements, blocks, in their materials' colours), the player as an arrow turned to
// its heading in the middle, and the icons the game gives it (the goal, the mission's zones).
// `range` metres of the world lie between the middle and the frame's top and bottom edges. With
// `rotateWithTarget` the map turns so that the followed object's heading points up; otherwise
// north (+z) is up.
//
// The minimap's own object follows the transform too, staying `height` units above it after
// everything has moved in the frame, so that a camera on it (the older way of showing a minimap)
// still looks down on the player.
//
// Without a frame nothing is drawn. Every enabled minimap on an active object is listed in the
// world's Minimaps service, where the renderer finds the one to draw.

#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UiRect.h"

namespace mb {

// A thing the map points out, drawn at its object's position while that object is active.
struct MinimapIcon {
    enum class Shape { Diamond, Square, Ring };
    Ref<GameObject> object;
    Shape shape = Shape::Square;
    Color color{1, 1, 1, 1};
    float size = 7.0f;        // reference pixels across
    bool keepOnEdge = false;  // beyond the map's edge: drawn on the edge, in its direction
};

class Minimap : public Component {
public:
    float height = 60.0f;
    bool rotateWithTarget = false;
    Ref<UiRect> frame;      // the UI element whose rectangle the map fills
    float range = 60.0f;    // metres from the middle to the top and bottom edges
    Color background{0.24f, 0.36f, 0.24f, 1.0f};  // where the static world has nothing
    Color playerColor{1.0f, 1.0f, 1.0f, 1.0f};

    // The followed transform; nullptr stops following (the minimap stays where it is).
    void setTarget(Transform* target);
    Transform* target() const;

    // The icons drawn over the map, in order (later ones on top). A copy, into storage kept from
    // the last time.
    void setIcons(const std::vector<MinimapIcon>& icons) { icons_ = icons; }
    const std::vector<MinimapIcon>& icons() const { return icons_; }

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    static void reflect(TypeBuilder<Minimap>& t);

private:
    Ref<GameObject> targetObject() const { return target_; }
    void setTargetObject(Ref<GameObject> o) { target_ = o; }

    Ref<GameObject> target_;
    std::vector<MinimapIcon> icons_;
};

// The enabled minimaps on active objects, in the order they were enabled
// (world.service<Minimaps>()).
class Minimaps {
public:
    explicit Minimaps(World&) {}
    void add(Minimap& map);
    void remove(const Minimap& map);
    // The first one whose frame is set, or nullptr.
    Minimap* shown() const;

private:
    std::vector<Ref<Minimap>> maps_;
};

}  // namespace mb
