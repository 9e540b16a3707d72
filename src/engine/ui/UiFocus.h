#pragma once
// Keyboard and gamepad on the retained user interface of canvases with `navigation` on: the
// arrow keys (or the d-pad) move the focus to the nearest pressable button or slider in that
// direction, Enter (or A) presses the focused button, left and right move a focused slider, and
// Escape (or B) presses the cancel button that shows on top (Back, Close, No). A control counts
// only where a click would reach it: covered by a panel it is skipped. In a scrolling list every
// control counts while the list can be reached, and focusing one scrolls it into view.

#include <vector>

#include "engine/ui/UiLayout.h"
#include "platform/Handle.h"

namespace mb {

class Input;

class UiFocus {
public:
    enum class Direction { Up, Down, Left, Right };

    // The frame's menu actions (uiUp ... uiBack) on the laid-out elements.
    void step(const Input& input, const std::vector<UiElement>& ui);
    // Whether any menu action was pressed this frame (else step has nothing to do).
    static bool anyPressed(const Input& input);

    // Moves the focus; with nothing focused yet, focuses the first control. False when nothing moved.
    bool move(const std::vector<UiElement>& ui, Direction d);
    // Presses the focused button; with nothing focused, focuses the first control.
    bool submit(const std::vector<UiElement>& ui);
    // Presses the cancel button on top. False when none shows.
    bool cancel(const std::vector<UiElement>& ui);

    Button* focusedButton() const;
    Slider* focusedSlider() const;
    // Whether the element is the focused control (for the highlight).
    bool isFocused(const UiElement& e) const;
    void clear();
    // Lets go of a focused control that a click would no longer reach (a panel covers it, it
    // was hidden); the next key then starts on the panel on top.
    void dropUnreachable(const std::vector<UiElement>& ui);

private:
    std::vector<int> reachable(const std::vector<UiElement>& ui) const;
    int current(const std::vector<UiElement>& ui, const std::vector<int>& candidates) const;
    void focus(const std::vector<UiElement>& ui, int element);

    Ref<Button> button_;
    Ref<Slider> slider_;
};

}  // namespace mb
