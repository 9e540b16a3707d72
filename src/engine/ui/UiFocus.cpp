/*
 * Keeps track of one focused button or slider and applies menu actions to it. step() drives a
 * frame: it lets go of a focus that can no longer be reached, settles on a modal panel, then
 * carries out one action. Moving, submitting and cancelling each work on the list from
 * reachable(), which holds indices into the given elements and is good only for that call. The
 * focus itself is kept as a reference to the control, so it carries over to the next frame's
 * elements.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/InputUi.h"
#include "platform/ModalPanel.h"
#include "platform/Slider.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {
namespace {

float centreX(const ScreenRect& r) { return r.x + r.width * 0.5f; }
float centreY(const ScreenRect& r) { return r.y + r.height * 0.5f; }

// Accepts null, so elements without a button can be passed straight in.
bool pressable(const Button* b) { return b && b->interactable && b->isActiveAndEnabled(); }

// Climbs the parent indices until one is negative. An element counts as inside itself.
bool inside(const std::vector<UiElement>& ui, int element, int ancestor) {
    for (int i = element; i >= 0; i = ui[static_cast<std::size_t>(i)].parent)
        if (i == ancestor) return true;
    return false;
}

}  // namespace

Button* UiFocus::focusedButton() const { return button_.get(); }
Slider* UiFocus::focusedSlider() const { return slider_.get(); }

bool UiFocus::isFocused(const UiElement& e) const {
    // An element with both a button and a slider is treated as a button. The null checks keep
    // plain elements from matching an empty focus.
    return (e.button && e.button == button_.get()) || (!e.button && e.slider && e.slider == slider_.get());
}

void UiFocus::clear() {
    button_ = Ref<Button>();
    slider_ = Ref<Slider>();
}

// The controls of navigation canvases that a click at their centre (kept inside what shows of
// them) would reach, in drawing order; in a scrolling list, those of a list a click would reach.
int UiFocus::topModal(const std::vector<UiElement>& ui) {
    // Elements are in drawing order, so the last modal one is on top.
    for (int i = static_cast<int>(ui.size()) - 1; i >= 0; --i)
        if (ui[static_cast<std::size_t>(i)].modal) return i;
    return -1;
}

std::vector<int> UiFocus::reachable(const std::vector<UiElement>& ui) const {
    std::vector<int> out;
    const int modal = topModal(ui);
    for (std::size_t i = 0; i < ui.size(); ++i) {
        const UiElement& e = ui[i];
        // With a modal panel showing, its descendants count whatever their canvas says about
        // navigation.
        if (modal >= 0) {
            if (!inside(ui, static_cast<int>(i), modal)) continue;
        } else if (!e.canvas || !e.canvas->navigation) {
            continue;
        }
        const bool control = pressable(e.button) || (!e.button && e.slider && e.slider->isActiveAndEnabled());
        if (!control) continue;
        // Inside a scrolling list, a control counts while the list itself can be reached: focusing
        // it scrolls it into view.
        const UiElement* list = nullptr;
        // Stops at the nearest enclosing list; lists further out are not looked at.
        for (int p = e.parent; p >= 0 && !list; p = ui[static_cast<std::size_t>(p)].parent)
            if (ui[static_cast<std::size_t>(p)].scrollArea) list = &ui[static_cast<std::size_t>(p)];
        if (list) {
            const ScreenRect view = intersect(list->rect, list->clip);
            if (view.width <= 0.0f || view.height <= 0.0f) continue;
            // Tests the centre of the list's visible part, not the control, so entries scrolled
            // out of view still qualify. A panel over that centre rules out every entry.
            if (hitTest(ui, centreX(view), centreY(view)).scrollArea == list->scrollArea) out.push_back(static_cast<int>(i));
            continue;
        }
        const ScreenRect shown = intersect(e.rect, e.clip);
        if (shown.width <= 0.0f || shown.height <= 0.0f) continue;
        // Uses the centre of the part that shows: a control 200 wide with only its left 80 visible
        // is tested at 40, not at 100.
        const UiHit hit = hitTest(ui, centreX(shown), centreY(shown));
        if ((e.button && hit.button == e.button) || (!e.button && hit.slider == e.slider))
            out.push_back(static_cast<int>(i));
    }
    return out;
}

bool UiFocus::reachesFocus(const std::vector<UiElement>& ui) const {
    if (!button_.present() && !slider_.present()) return false;
    return current(ui, reachable(ui)) >= 0;
}

void UiFocus::dropUnreachable(const std::vector<UiElement>& ui) {
    // The hit tests behind reachesFocus() run only if something is focused.
    if ((button_.isSet() || slider_.isSet()) && !reachesFocus(ui)) clear();
}

int UiFocus::current(const std::vector<UiElement>& ui, const std::vector<int>& candidates) const {
    // Gives -1 also when the focused control exists but is not a candidate, so callers treat it as
    // no focus.
    for (int i : candidates)
        if (isFocused(ui[static_cast<std::size_t>(i)])) return i;
    return -1;
}

void UiFocus::focus(const std::vector<UiElement>& ui, int index) {
    const UiElement& e = ui[static_cast<std::size_t>(index)];
    // Clears both references first, so that a button and a slider are never focused together. The
    // index must be that of a control, as the ones from reachable() are.
    clear();
    if (e.button) button_ = e.button;
    else slider_ = e.slider;
    // Inside a scrolling list: move the list so that the control shows whole.
    for (int p = e.parent; p >= 0; p = ui[static_cast<std::size_t>(p)].parent) {
        const UiElement& area = ui[static_cast<std::size_t>(p)];
        if (!area.scrollArea) continue;
        UiRect* content = area.scrollArea->content.present() ? area.scrollArea->content->getComponent<UiRect>() : nullptr;
        // Without content to move, the focus still stands; only the scrolling is skipped.
        if (!content) break;
        const float margin = 8.0f * area.scale;
        float dx = 0.0f, dy = 0.0f;
        // Each shift brings the overhanging edge inside plus a margin. With scale 2, a list
        // starting at y 100 and a control at y 60, dy is 100 - 60 + 16 = 56. If both edges
        // overhang, the left or lower one wins.
        if (e.rect.x < area.rect.x) dx = area.rect.x - e.rect.x + margin;
        else if (e.rect.right() > area.rect.right()) dx = area.rect.right() - e.rect.right() - margin;
        if (e.rect.y < area.rect.y) dy = area.rect.y - e.rect.y + margin;
        else if (e.rect.top() > area.rect.top()) dy = area.rect.top() - e.rect.top() - margin;
        // The rectangles are in screen units and anchoredPosition is not, so the 56 above becomes
        // 28. A scale of zero would divide by zero, hence the 1.
        const float s = area.scale > 0.0f ? area.scale : 1.0f;
        if (area.scrollArea->horizontal) content->anchoredPosition.x += dx / s;
        if (area.scrollArea->vertical) content->anchoredPosition.y += dy / s;
        // Only the innermost list is scrolled.
        break;
    }
}

void UiFocus::settle(const std::vector<UiElement>& ui) {
    const int modal = topModal(ui);
    if (modal < 0) return;
    const std::vector<int> candidates = reachable(ui);
    // A focus already on one of the panel's controls is left alone, so the player can move around
    // in it.
    if (candidates.empty() || current(ui, candidates) >= 0) return;
    const Button* first = ui[static_cast<std::size_t>(modal)].modal->first.get();
    for (int i : candidates)
        if (first && ui[static_cast<std::size_t>(i)].button == first) {
            focus(ui, i);
            return;
        }
    focus(ui, candidates.front());
}

bool UiFocus::move(const std::vector<UiElement>& ui, Direction d) {
    const std::vector<int> candidates = reachable(ui);
    if (candidates.empty()) return false;
    const int from = current(ui, candidates);
    // The first key press only shows where the focus is; it does not move on from there.
    if (from < 0) {
        focus(ui, candidates.front());
        return true;
    }
    // A focused slider uses up left and right, so only up and down lead away from it. A range of 0
    // to 50 moves by 5, or by 1 with whole numbers.
    if (Slider* s = slider_.get(); s && (d == Direction::Left || d == Direction::Right)) {
        const float span = s->maxValue - s->minValue;
        const float stepSize = s->wholeNumbers ? 1.0f : span / 10.0f;
        moveSlider(*s, s->value() + (d == Direction::Right ? stepSize : -stepSize));
        return true;
    }
    const ScreenRect& a = ui[static_cast<std::size_t>(from)].rect;
    const float dirX = d == Direction::Right ? 1.0f : (d == Direction::Left ? -1.0f : 0.0f);
    // Screen y grows upwards here, so Up is positive.
    const float dirY = d == Direction::Up ? 1.0f : (d == Direction::Down ? -1.0f : 0.0f);
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i : candidates) {
        if (i == from) continue;
        const ScreenRect& b = ui[static_cast<std::size_t>(i)].rect;
        const float dx = centreX(b) - centreX(a), dy = centreY(b) - centreY(a);
        const float along = dx * dirX + dy * dirY;
        // Drops controls that lie behind or level with the current one in this direction.
        if (along <= 1.0f) continue;
        const float across = std::fabs(dx * dirY - dy * dirX);
        // Sideways distance counts double. Going right, a control at 100, 0 scores 100 and beats
        // one at 60, 40, which scores 60 + 80 = 140. On a tie the earlier one in drawing order
        // stays.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    // The focus stays put at the edge; it does not wrap round.
    if (best < 0) return false;
    focus(ui, best);
    return true;
}

bool UiFocus::submit(const std::vector<UiElement>& ui) {
    const std::vector<int> candidates = reachable(ui);
    const int at = current(ui, candidates);
    if (at < 0) {
        if (candidates.empty()) return false;
        // Nothing was focused, so this press only places the focus and reports false.
        focus(ui, candidates.front());
        return false;
    }
    Button* b = ui[static_cast<std::size_t>(at)].button;
    // A focused slider has no button, so submitting it does nothing.
    return b && pressButton(*b);
}

bool UiFocus::cancel(const std::vector<UiElement>& ui) {
    const std::vector<int> candidates = reachable(ui);
    // Goes backwards through the drawing order to find the topmost cancel button. The focus plays
    // no part.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        Button* b = ui[static_cast<std::size_t>(*it)].button;
        if (b && b->cancel) return pressButton(*b);
    }
    return false;
}

bool UiFocus::anyPressed(const Input& input) {
    // Has to list every action that step() handles, or a caller asking here first would miss it.
    for (Action a : {Action::UiUp, Action::UiDown, Action::UiLeft, Action::UiRight, Action::UiSubmit, Action::UiBack})
        if (input.pressed(a)) return true;
    return false;
}

void UiFocus::step(const Input& input, const std::vector<UiElement>& ui) {
    dropUnreachable(ui);  // covered since: the keys start on what shows on top
    settle(ui);
    // At most one action runs per frame, with Back ahead of the rest. As settle() came first, a
    // submit in the frame a panel appears already acts on that panel.
    if (input.pressed(Action::UiBack)) cancel(ui);
    else if (input.pressed(Action::UiSubmit)) submit(ui);
    else if (input.pressed(Action::UiUp)) move(ui, Direction::Up);
    else if (input.pressed(Action::UiDown)) move(ui, Direction::Down);
    else if (input.pressed(Action::UiLeft)) move(ui, Direction::Left);
    else if (input.pressed(Action::UiRight)) move(ui, Direction::Right);
}

}  // namespace mb
