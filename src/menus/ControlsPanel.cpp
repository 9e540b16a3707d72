/*
 * Shows the bindings of the game's actions as a grid of cells and lets the player replace them one
 * at a time. A click on a cell runs Select(), which makes the input listen; update() then hands
 * pressed controls to offer(), and rebind() writes the result, at once or after a confirmed swap.
 * All of this hangs on `cell_`: -1 means nothing is awaited, and stopWaiting() resets it together
 * with the offer and the listening. Changes go out as a whole copy of the controls, and refresh()
 * then redraws the panel.
 */
#include "menus/ControlsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Button.h"
#include "platform/GameSettings.h"
#include "platform/Image.h"
#include "platform/InputControls.h"
#include "platform/Reflection.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {

namespace {

constexpr const char* kIdle = "Select a control, then press its new key or button";

// Indexed by column, so the order must match the Column enum. These are also the names of the
// child objects makeRows() looks up in a row.
constexpr const char* kCellNames[ControlsPanel::kColumns] = {"Keys", "Mouse", "Pad"};
constexpr const char* kWhatToPress[ControlsPanel::kColumns] = {"key", "mouse button", "pad button"};

// A cell number packs both parts: cell 14 is action 14 / 3 = 4 and column 14 % 3 = 2, the pad. The
// -1 of an idle panel has neither and must not get here.
int cellColumn(int cell) { return cell % ControlsPanel::kColumns; }
Action cellAction(int cell) { return static_cast<Action>(cell / ControlsPanel::kColumns); }

bool fitsColumn(const ButtonSource& s, int column) {
    switch (column) {
        case ControlsPanel::KeysColumn: return s.device == ButtonSource::Device::Key;
        case ControlsPanel::MouseColumn: return s.device == ButtonSource::Device::Mouse;
        default: return s.device == ButtonSource::Device::Pad;
    }
}

std::vector<ButtonSource> rebindableOf(const InputMap& map, Action a) {
    std::vector<ButtonSource> out;
    for (const ButtonSource& s : map.buttons[static_cast<std::size_t>(a)])
        if (rebindable(s)) out.push_back(s);
    return out;
}

Text* textOf(GameObject& row, const char* child) {
    Transform* t = row.transform().find(child);
    return t ? t->gameObject().getComponent<Text>() : nullptr;
}

}  // namespace

void ControlsPanel::start() {
    makeRows();
    refresh();
}

void ControlsPanel::onEnable() {
    cell_ = -1;
    offered_.reset();
    // The panel can be enabled before start() has made the rows; start() then does the first
    // refresh itself.
    if (!rows_.empty()) refresh();
    say(kIdle);
}

// A panel closed in the middle of a wait must not leave the input listening.
void ControlsPanel::onDisable() { stopWaiting(); }

void ControlsPanel::makeRows() {
    GameObject* templ = rowTemplate.get();
    if (!templ || columns.empty()) return;
    // Rounds up, so that the rows fit the columns: 20 actions over 3 columns would give (20 + 2) /
    // 3 = 7 per column, and the last action, 19, lands in column 19 / 7 = 2. Rounding down to 6
    // would send it to column 3, which does not exist.
    const int perColumn = (kActionCount + static_cast<int>(columns.size()) - 1) / static_cast<int>(columns.size());
    for (int a = 0; a < kActionCount; ++a) {
        GameObject* column = columns[static_cast<std::size_t>(a / perColumn)].get();
        if (!column) continue;
        GameObject& row = world().instantiate(*templ, column);
        row.setName(actionName(static_cast<Action>(a)));
        if (UiRect* r = row.getComponent<UiRect>()) r->anchoredPosition.y = -rowHeight * static_cast<float>(a % perColumn);
        if (Text* label = textOf(row, "Label")) label->setText(actionTitle(static_cast<Action>(a)));
        Row made;
        for (int column = 0; column < kColumns; ++column) {
            Transform* cell = row.transform().find(kCellNames[column]);
            if (!cell) continue;
            GameObject& o = cell->gameObject();
            if (Button* b = o.getComponent<Button>()) {
                Binding select;
                select.target = &gameObject();
                select.type = "ControlsPanel";
                select.operation = "Select";
                select.arg = kColumns * a + column;
                // Replaces whatever click bindings the copied button brought along. The operation
                // is given by name, so it has to match the one registered in reflect().
                b->onClick = {select};
            }
            if (Transform* t = cell->find("Text")) made.text[column] = t->gameObject().getComponent<Text>();
            made.image[column] = o.getComponent<Image>();
        }
        row.setActive(true);
        rows_.push_back(made);
    }
}

std::string ControlsPanel::cellLabel(Action a, int column) const {
    const InputMap& map = world().service<Input>().map();
    std::string s;
    // Lists all bindings of the device, also those rebindable() rejects, so a cell can show a
    // control that a new choice does not replace.
    for (const ButtonSource& b : map.buttons[static_cast<std::size_t>(a)])
        if (fitsColumn(b, column)) s += (s.empty() ? "" : ", ") + sourceLabel(b, map);
    return s.empty() ? "-" : s;
}

void ControlsPanel::refresh() {
    for (std::size_t a = 0; a < rows_.size(); ++a) {
        const Action action = static_cast<Action>(a);
        for (int column = 0; column < kColumns; ++column) {
            if (Text* t = rows_[a].text[column].get()) t->setText(cellLabel(action, column));
            if (Image* i = rows_[a].image[column].get())
                i->color = cell_ == kColumns * static_cast<int>(a) + column ? waitingColor : cellColor;
        }
    }
    const PlayerControls& c = world().service<InputControls>().controls();
    if (Text* t = invertText.get()) t->setText(std::string("Invert look up and down: ") + (c.invertY ? "On" : "Off"));
    // The slider works in powers of two: speed 1 is position 0, 2 is 1 and 0.5 is -1. Setting it
    // without a notice keeps this redraw from being taken for a move by the player.
    if (Slider* s = sensitivity.get()) s->setValueWithoutNotify(std::log2(c.lookSensitivity));
    if (Text* t = sensitivityText.get()) {
        char speed[16];
        std::snprintf(speed, sizeof speed, "%.2g", static_cast<double>(c.lookSensitivity));
        t->setText(std::string("Look speed x") + speed);
    }
    if (Text* t = lastMinuteText.get()) {
        const bool on = world().service<GameSettings>().isOn(GameSettings::kKeepLastMinute);
        t->setText(std::string("Keep the last minute: ") + (on ? "On" : "Off"));
    }
}

void ControlsPanel::say(const std::string& text) {
    if (Text* t = message.get()) t->setText(text);
}

std::string ControlsPanel::messageText() const {
    const Text* t = message.get();
    return t ? t->text() : std::string();
}

void ControlsPanel::stopWaiting() {
    cell_ = -1;
    offered_.reset();
    world().service<Input>().setListening(false);
}

void ControlsPanel::Select(int cell) {
    if (cell < 0 || cell >= kColumns * kActionCount) return;
    cell_ = cell;
    offered_.reset();
    waitingSince_ = world().time().frameCount();
    world().service<Input>().setListening(true);
    say(std::string("Press the new ") + kWhatToPress[cellColumn(cell)] + " for " + actionTitle(cellAction(cell)) +
        " (Escape cancels)");
    refresh();
}

void ControlsPanel::update() {
    if (cell_ < 0) return;
    Input& input = world().service<Input>();
    // The key that selected the cell (Enter, the pad's A) is not its new binding.
    if (world().time().frameCount() <= waitingSince_) return;
    for (const ButtonSource& s : input.controlsPressed()) {
        // Several controls can go down in one frame. Once one of them has been bound, `cell_` is
        // -1 and the rest must not reach offer(), which needs a valid cell.
        if (cell_ < 0) break;
        if (s == ButtonSource{ButtonSource::Device::Key, static_cast<int>(Key::Escape)}) {
            stopWaiting();
            say("Nothing changed");
            refresh();
            break;
        }
        // With a swap on offer, only Enter or the pad's A accepts it; other controls are ignored
        // and do not start a new offer.
        if (offered_) {
            if (s == ButtonSource{ButtonSource::Device::Key, static_cast<int>(Key::Enter)} ||
                s == ButtonSource{ButtonSource::Device::Pad, static_cast<int>(PadButton::A)})
                rebind(*offered_, swap_);
            continue;
        }
        offer(s);
    }
}

void ControlsPanel::offer(const ButtonSource& s) {
    if (!fitsColumn(s, cellColumn(cell_))) return;  // a key for a pad button or the like: not this cell's
    const Action a = cellAction(cell_);
    const InputMap& map = world().service<Input>().map();
    const std::string label = sourceLabel(s, map);
    // A play action may not take a control that moves the player, and no swap is offered for it;
    // the cell goes on waiting for another.
    if (actionGroup(a) == ActionGroup::Play && moveUses(map, s)) {
        say(label + " moves the player: choose another (Escape cancels)");
        return;
    }
    if (std::optional<Action> other = otherActionOf(map, s, a)) {
        offered_ = s;
        swap_ = *other;
        say(label + " is used by " + actionTitle(*other) + ": Enter swaps them, Escape cancels");
        return;
    }
    rebind(s, std::nullopt);
}

void ControlsPanel::rebind(const ButtonSource& s, std::optional<Action> swapWith) {
    InputControls& controls = world().service<InputControls>();
    const InputMap& map = world().service<Input>().map();
    const Action a = cellAction(cell_);
    const int column = cellColumn(cell_);
    std::vector<ButtonSource> mine = rebindableOf(map, a);
    std::optional<ButtonSource> old;
    // The new control takes the slot of the action's first binding in this column, and `old`
    // remembers what it pushed out. Without such a binding it is added at the end.
    auto first =
        std::find_if(mine.begin(), mine.end(), [column](const ButtonSource& b) { return fitsColumn(b, column); });
    if (first != mine.end()) {
        old = *first;
        *first = s;
    } else {
        mine.push_back(s);
    }
    // Once only: a key the action had further down the list goes.
    bool seen = false;
    // Keeps the first `s` and drops later ones: keys [E, F] with F chosen become [F, F] and then
    // [F]. The odd return sets `seen` and yields false, so that the first one stays.
    std::erase_if(mine, [&](const ButtonSource& b) {
        if (b != s) return false;
        if (!seen) return !(seen = true);
        return true;
    });
    PlayerControls c = controls.controls();
    std::string said = std::string(actionTitle(a)) + ": " + sourceLabel(s, map);
    if (swapWith) {
        std::vector<ButtonSource> theirs = rebindableOf(map, *swapWith);
        auto at = std::find(theirs.begin(), theirs.end(), s);
        if (at != theirs.end()) {
            // The other action gets the displaced control in the same slot. If A has Space and B
            // has F, choosing F for A leaves A with F and B with Space. When nothing was
            // displaced, or B has that control already, B just loses F.
            if (old && std::find(theirs.begin(), theirs.end(), *old) == theirs.end()) *at = *old;
            else theirs.erase(at);
        }
        said += std::string(" \u00b7 ") + actionTitle(*swapWith) + ": " +
                (old ? sourceLabel(*old, map) : std::string("nothing"));
        c.actions[static_cast<std::size_t>(*swapWith)] = theirs;
    }
    c.actions[static_cast<std::size_t>(a)] = mine;
    // `s` may refer to the value inside `offered_`, which this clears, and `cell_` is reset as
    // well; so it has to come after the last use of both.
    stopWaiting();
    std::string error;
    if (!controls.change(c, error)) said = "The controls work now, but can't be kept: " + error;
    say(said);
    refresh();
}

void ControlsPanel::Default() {
    stopWaiting();
    std::string error;
    InputControls& controls = world().service<InputControls>();
    // A fresh PlayerControls replaces the whole set, so the look's speed and inversion go back
    // along with the bindings.
    say(controls.change(PlayerControls{}, error) ? "The shipped controls are back"
                                                 : "The shipped controls are back for now, but can't be kept: " + error);
    refresh();
}

void ControlsPanel::ToggleInvert() {
    stopWaiting();
    InputControls& controls = world().service<InputControls>();
    PlayerControls c = controls.controls();
    c.invertY = !c.invertY;
    std::string error;
    if (!controls.change(c, error)) say("The controls work now, but can't be kept: " + error);
    refresh();
}

void ControlsPanel::Sensitivity(float log2Speed) {
    InputControls& controls = world().service<InputControls>();
    PlayerControls c = controls.controls();
    // Undoes the slider's logarithm: position 1 gives speed 2, -2 gives 0.25. The clamp holds the
    // limits even if the slider's range is wider.
    c.lookSensitivity = std::clamp(std::exp2(log2Speed), PlayerControls::kMinLookSensitivity,
                                   PlayerControls::kMaxLookSensitivity);
    // A move that leaves the speed as it was, such as one past the limit, stores and redraws
    // nothing.
    if (c == controls.controls()) return;
    std::string error;
    if (!controls.change(c, error)) say("The controls work now, but can't be kept: " + error);
    refresh();
}

void ControlsPanel::ToggleLastMinute() {
    stopWaiting();
    GameSettings& settings = world().service<GameSettings>();
    const bool on = !settings.isOn(GameSettings::kKeepLastMinute);
    std::string error;
    if (!settings.change(GameSettings::kKeepLastMinute, on ? "on" : "off", error))
        say("The setting works now, but can't be kept: " + error);
    else
        say(on ? "F9 keeps the last minute of play as a replay; so does a crash" : "The last minute is not kept");
    refresh();
}

void ControlsPanel::reflect(TypeBuilder<ControlsPanel>& t) {
    t.field("rowTemplate", &ControlsPanel::rowTemplate)
        .field("columns", &ControlsPanel::columns)
        .field("rowHeight", &ControlsPanel::rowHeight)
        .field("message", &ControlsPanel::message)
        .field("invertText", &ControlsPanel::invertText)
        .field("sensitivity", &ControlsPanel::sensitivity)
        .field("sensitivityText", &ControlsPanel::sensitivityText)
        .field("lastMinuteText", &ControlsPanel::lastMinuteText)
        .field("cellColor", &ControlsPanel::cellColor)
        .field("waitingColor", &ControlsPanel::waitingColor)
        .op("Select", &ControlsPanel::Select)
        .op("Default", &ControlsPanel::Default)
        .op("ToggleInvert", &ControlsPanel::ToggleInvert)
        .op("Sensitivity", &ControlsPanel::Sensitivity)
        .op("ToggleLastMinute", &ControlsPanel::ToggleLastMinute);
}

}  // namespace mb
