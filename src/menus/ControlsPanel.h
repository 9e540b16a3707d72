#pragma once
// The Controls panel of the settings: every action of the input map in a row with its keys, its
// mouse buttons and its pad buttons. Selecting one of them waits for the new key or button (Escape
// cancels), which takes the place of the first one shown there; a binding another action already
// has is named and swapped on Enter. "Default" brings
// the shipped controls back. Invert Y and the look's speed are a toggle and a slider, and "Keep the
// last minute" (a replay of the last minute of play, for F9 and a crash) is a toggle too. Every
// change is used at once and kept (InputControls, GameSettings).
//
// The rows are made from `rowTemplate` (children "Label", "Keys", "Mouse" and "Pad", the last three
// buttons with a "Text" child), shared out over the objects of `columns`, `rowHeight` apart.

#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Math.h"

namespace mb {

class Image;
class Slider;
class Text;

class ControlsPanel : public Component {
public:
    Ref<GameObject> rowTemplate;
    std::vector<Ref<GameObject>> columns;
    float rowHeight = 40.0f;
    Ref<Text> message;
    Ref<Text> invertText;
    Ref<Slider> sensitivity;  // log2 of the look's speed: -2 to 2
    Ref<Text> sensitivityText;
    Ref<Text> lastMinuteText;
    Color cellColor{0.16f, 0.24f, 0.4f, 0.95f};
    Color waitingColor{0.95f, 0.62f, 0.12f, 1.0f};

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The columns of a row, and the cells: 3 * action + column.
    enum Column { KeysColumn, MouseColumn, PadColumn, kColumns };

    // Bound by the rows' buttons.
    void Select(int cell);
    void Default();
    void ToggleInvert();
    void Sensitivity(float log2Speed);
    void ToggleLastMinute();

    // For tests: the cell waiting for its new key, -1 when none; the line shown.
    int waitingCell() const { return cell_; }
    std::string messageText() const;

    static void reflect(TypeBuilder<ControlsPanel>& t);

private:
    struct Row {
        Ref<Text> text[kColumns];
        Ref<Image> image[kColumns];
    };

    void makeRows();
    void refresh();
    void say(const std::string& text);
    void stopWaiting();
    void offer(const ButtonSource& s);
    void rebind(const ButtonSource& s, std::optional<Action> swapWith);
    std::string cellLabel(Action a, int column) const;

    std::vector<Row> rows_;
    int cell_ = -1;                        // waiting for this cell's new binding
    std::uint64_t waitingSince_ = 0;       // the frame it began (its own key press is not the answer)
    std::optional<ButtonSource> offered_;  // waiting for Enter to swap it with `swap_`'s
    Action swap_ = Action::Jump;
};

}  // namespace mb
