#pragma once
// The mouse or a finger on the retained user interface. A press on a button presses it and the
// release over the same button clicks it (Button::click, which a not-interactable button refuses);
// a press on a slider sets its value and dragging moves it (Slider::setValue); a drag that starts
// inside a scroll area and moves beyond a few pixels scrolls its content instead of clicking; the
// wheel scrolls the area under the pointer. Positions are screen pixels from the bottom left, as
// laid out by layoutUi.

#include <vector>

#include "engine/ui/UiLayout.h"
#include "platform/Handle.h"

namespace mb {

class UiPointer {
public:
    // Pixels the pointer must move (at scale 1) before a press inside a scroll area scrolls.
    static constexpr float kDragThreshold = 8.0f;

    void move(const std::vector<UiElement>& ui, float x, float y);
    void press(const std::vector<UiElement>& ui, float x, float y);
    void release(const std::vector<UiElement>& ui, float x, float y);
    // Notches > 0 (the wheel turned away from the player) show what lies further up a list.
    void wheel(const std::vector<UiElement>& ui, float x, float y, float notches);
    // Lets go without clicking (focus lost, touch cancelled).
    void cancel();

    // Under the pointer now, for the looks and for the game to ignore clicks that the UI took.
    bool overUi() const { return overUi_; }
    bool capturing() const;
    Button* hovered() const;
    Button* pressed() const;

private:
    void scrollBy(const std::vector<UiElement>& ui, ScrollArea& area, float dx, float dy);
    static const UiElement* find(const std::vector<UiElement>& ui, const GameObject* o);

    Ref<Button> hovered_;
    Ref<Button> pressed_;
    bool pressedOver_ = false;
    Ref<Slider> slider_;
    Ref<ScrollArea> scrollArea_;
    bool scrolling_ = false;
    bool down_ = false;
    float downX_ = 0, downY_ = 0, lastX_ = 0, lastY_ = 0;
    bool overUi_ = false;
};

}  // namespace mb
