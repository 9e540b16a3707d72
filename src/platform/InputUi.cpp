/*
 * Reports each press to the Input observer, when there is one, and then carries it out on the
 * button, slider or scrolled content.
 */
#include "platform/InputUi.h"

#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Slider.h"
#include "platform/UiRect.h"
#include "platform/World.h"

namespace mb {
namespace {

void tell(Component& c, UiPress::Kind kind, float x, float y) {
    if (InputObserver* o = c.world().service<Input>().observer()) o->uiPressed({kind, &c.gameObject(), x, y});
}

}  // namespace

bool pressButton(Button& button) {
    if (!button.interactable || !button.isActiveAndEnabled()) return false;
    tell(button, UiPress::Kind::Click, 0.0f, 0.0f);
    return button.click();
}

void moveSlider(Slider& slider, float value) {
    // The observer gets the value as asked for, before setValue clamps it.
    tell(slider, UiPress::Kind::Slide, value, 0.0f);
    slider.setValue(value);
}

void scrollContent(UiRect& content, float dx, float dy) {
    // A move of nothing is not reported, so no empty scrolls reach the observer.
    if (dx == 0.0f && dy == 0.0f) return;
    tell(content, UiPress::Kind::Scroll, dx, dy);
    content.anchoredPosition.x += dx;
    content.anchoredPosition.y += dy;
}

}  // namespace mb
