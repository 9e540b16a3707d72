/*
 * Turns pointer events into button clicks, slider values and scrolling. A press records which
 * button, slider and scroll area it landed on; later moves act on those, not on what is under the
 * pointer by then, until release or cancel clears them. The element list is passed to each call,
 * so a held component is looked up in it again before its rectangle is used.
 */
#include "engine/ui/UiPointer.h"

#include <cmath>

#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/InputUi.h"
#include "platform/Slider.h"
#include "platform/UiRect.h"

namespace mb {

// A held button counts even after the pointer slid off it, but a press on a bare scroll area
// counts only once it scrolls.
bool UiPointer::capturing() const { return pressed_.present() || slider_.present() || scrolling_; }
Button* UiPointer::hovered() const { return hovered_.get(); }
Button* UiPointer::pressed() const { return pressedOver_ ? pressed_.get() : nullptr; }

const UiElement* UiPointer::find(const std::vector<UiElement>& ui, const GameObject* o) {
    for (const UiElement& e : ui)
        if (e.object == o) return &e;
    return nullptr;
}

void UiPointer::move(const std::vector<UiElement>& ui, float x, float y) {
    UiHit hit = hitTest(ui, x, y);
    overUi_ = hit.hit();
    hovered_ = hit.button;
    if (!down_) {
        lastX_ = x;
        lastY_ = y;
        return;
    }
    // The slider goes first, so dragging one inside a scroll area doesn't scroll the area.
    if (Slider* s = slider_.get()) {
        if (const UiElement* e = find(ui, &s->gameObject())) moveSlider(*s, sliderValueAt(*s, e->rect, x));
    } else if (ScrollArea* area = scrollArea_.get()) {
        const UiElement* e = find(ui, &area->gameObject());
        float threshold = kDragThreshold * (e ? e->scale : 1.0f);
        // The distance is measured from the press, but scrolling uses the step since the last
        // move, so the content doesn't jump by the threshold when it starts.
        if (!scrolling_ && std::hypot(x - downX_, y - downY_) > threshold) {
            scrolling_ = true;
            pressed_.reset();  // a scroll is not a click
        }
        if (scrolling_) scrollBy(ui, *area, x - lastX_, y - lastY_);
    }
    pressedOver_ = pressed_.present() && hit.button == pressed_.get();
    lastX_ = x;
    lastY_ = y;
}

void UiPointer::press(const std::vector<UiElement>& ui, float x, float y) {
    UiHit hit = hitTest(ui, x, y);
    down_ = true;
    downX_ = lastX_ = x;
    downY_ = lastY_ = y;
    overUi_ = hit.hit();
    hovered_ = hit.button;
    pressed_ = hit.button;
    pressedOver_ = hit.button != nullptr;
    slider_ = hit.slider;
    scrollArea_ = hit.scrollArea;
    scrolling_ = false;
    if (Slider* s = hit.slider)
        if (const UiElement* e = find(ui, &s->gameObject())) moveSlider(*s, sliderValueAt(*s, e->rect, x));
}

void UiPointer::release(const std::vector<UiElement>& ui, float x, float y) {
    // This last move may still turn the press into a scroll, which drops the held button and so
    // prevents the click.
    move(ui, x, y);
    Button* b = pressed_.get();
    bool click = b && !scrolling_ && hitTest(ui, x, y).button == b;
    // State is cleared before the click runs, so code reached from the click finds no press in
    // progress.
    cancel();
    if (click) pressButton(*b);
}

void UiPointer::cancel() {
    down_ = false;
    pressed_.reset();
    pressedOver_ = false;
    slider_.reset();
    scrollArea_.reset();
    scrolling_ = false;
}

void UiPointer::wheel(const std::vector<UiElement>& ui, float x, float y, float notches) {
    UiHit hit = hitTest(ui, x, y);
    ScrollArea* area = hit.scrollArea;
    if (!area) return;
    const UiElement* e = find(ui, &area->gameObject());
    // The wheel moves an area sideways only if it cannot scroll vertically.
    float step = area->wheelStep * (e ? e->scale : 1.0f) * notches;
    // Turning the wheel away from the player shows what lies above: the content moves down.
    scrollBy(ui, *area, area->horizontal && !area->vertical ? step : 0.0f, area->vertical ? -step : 0.0f);
}

void UiPointer::scrollBy(const std::vector<UiElement>& ui, ScrollArea& area, float dx, float dy) {
    GameObject* content = area.content.get();
    if (!content) return;
    UiRect* r = content->getComponent<UiRect>();
    const UiElement* view = find(ui, &area.gameObject());
    const UiElement* c = find(ui, content);
    if (!r || !view || !c || view->scale <= 0.0f) return;
    float mx = area.horizontal ? clampScroll(view->rect.x, view->rect.right(), c->rect.x, c->rect.right(), dx, false) : 0.0f;
    float my = area.vertical ? clampScroll(view->rect.y, view->rect.top(), c->rect.y, c->rect.top(), dy, true) : 0.0f;
    // The clamped move is in screen pixels; dividing by the view's scale turns it into reference
    // pixels.
    scrollContent(*r, mx / view->scale, my / view->scale);
}

}  // namespace mb
