#pragma once
// Shows that a scrolling list holds more than its window: `before` shows while something lies
// beyond the window's left (or top) edge, `after` while something lies beyond its right (or
// bottom) edge. Both may be buttons that turn the list by most of a window (`page`).

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UiRect.h"

namespace mb {

class ScrollHint : public Component {
public:
    Ref<ScrollArea> area;
    Ref<GameObject> before;
    Ref<GameObject> after;

    void update() override;
    // Turns the list by most of a window: -1 back, 1 on.
    void page(std::int32_t direction);

    static void reflect(TypeBuilder<ScrollHint>& t);

    struct Extent {
        float offset = 0;   // how far the content is moved along the list (negative: moved on)
        float content = 0;  // its length along the list
        float window = 0;   // the window's length
    };
    // Where the list stands, false when the area, its content or their rectangles are missing.
    bool extent(Extent& out) const;
};

}  // namespace mb
