#pragma once
// Keyboard and gamepad on the retained user interface of canvases with `navigation` on: the
// arrow keys (or the d-pad) move the focus to the nearest pressable button or slider in that
// direction, Enter (or A) presses the focused button, left and right move a focused slider, and
// Escape (or B) presses the cancel button that shows on top (Back, Close, No). A control counts
// only where a click would reach it: covered by a panel it is skipped. In a scrolling list every
// control counts while the list can be reached, and focusing one scrolls it into view.
//
// While a modal panel shows (a briefing, a pause or result panel, an ad), only the controls of
// the one on top count, on whatever canvas it is, and its `first` button is focused as soon as it
// shows (so Enter presses it at once).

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
    // Keeps the focus on the modal panel on top, if one shows: its first button unless the focus
    // is on one of its controls already. Nothing without a modal panel.
    void settle(const std::vector<UiElement>& ui);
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
    // Whether a control is focused and a click would reach it.
    bool reachesFocus(const std::vector<UiElement>& ui) const;

private:
    std::vector<int> reachable(const std::vector<UiElement>& ui) const;
    static int topModal(const std::vector<UiElement>& ui);
    int current(const std::vector<UiElement>& ui, const std::vector<int>& candidates) const;
    void focus(const std::vector<UiElement>& ui, int element);

    Ref<Button> button_;
    Ref<Slider> slider_;
};

}  // namespace mb
