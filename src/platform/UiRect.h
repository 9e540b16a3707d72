#pragma once
// Layout of the retained user interface: canvases, rectangles and scrolling areas.
//
// A Canvas is the root of a user interface drawn over the cameras. It is authored on a reference
// canvas of 1280 x 720 pixels and scaled to the screen. Every element under it places itself with
// a UiRect inside its parent's rectangle:
//   - anchorMin / anchorMax: corners of the anchor box, as fractions of the parent (0,0 is the
//     bottom left, 1,1 the top right; x and y are used, z is ignored);
//   - sizeDelta: the size added to the anchor box, in reference pixels (with equal anchors it is
//     the element's size);
//   - anchoredPosition: where the pivot sits relative to the anchor box's reference point;
//   - pivot: the element's own reference point, as fractions of its size.
// An element without a UiRect fills its parent. Elements draw in scene order: a parent before its
// children, later siblings on top.
// An element's transform moves it by its local x and y in reference pixels and scales it about its
// pivot by its local scale (what lies inside, text included, scales with it): tweens slide panels,
// scale tweeners pulse buttons.

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace mb {

class Canvas : public Component {
public:
    float referenceWidth = 1280.0f;
    float referenceHeight = 720.0f;
    // 0 scales with the screen's width, 1 with its height; in between mixes them.
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // higher canvases draw on top and are hit first
    // Keyboard and gamepad move the focus between its buttons and press them; Escape (or the
    // gamepad's B) presses its cancel button. Off for the play scene's HUD, whose keys play.
    bool navigation = false;

    static void reflect(TypeBuilder<Canvas>& t);
};

class UiRect : public Component {
public:
    Vec3 anchorMin{0.5f, 0.5f, 0.0f};
    Vec3 anchorMax{0.5f, 0.5f, 0.0f};
    Vec3 pivot{0.5f, 0.5f, 0.0f};
    Vec3 anchoredPosition{0.0f, 0.0f, 0.0f};
    Vec3 sizeDelta{100.0f, 100.0f, 0.0f};

    static void reflect(TypeBuilder<UiRect>& t);
};

// A window onto a larger content element: what lies outside its rectangle is cut off, and dragging
// or the mouse wheel moves the content (its UiRect's anchoredPosition) within the limits where the
// content still covers the area.
class ScrollArea : public Component {
public:
    Ref<GameObject> content;
    bool horizontal = false;
    bool vertical = true;
    float wheelStep = 40.0f;  // reference pixels per wheel notch

    static void reflect(TypeBuilder<ScrollArea>& t);
};

}  // namespace mb
