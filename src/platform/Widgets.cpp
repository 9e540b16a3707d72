// Behaviour and registration of the user-interface kinds: text labels, images, buttons,
// sliders and the scale tweener.
#include <cmath>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/ScaleTweener.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb {

// Gives the user-interface components their behaviour and names their fields for reflection. A
// click or a changed slider value runs a copy of the component's binding list through
// invokeBinding. Both slider setters pass through clampValue, and reflection writes the value with
// the silent one, so filling in fields by name fires no bindings. The tweener sets its transform's
// local scale on each update from the time gathered since it was enabled.
void Text::reflect(TypeBuilder<Text>& t) {
    t.property("text", &Text::text, &Text::setText)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .enumField("alignment", &Text::alignment,
                   {{"upperLeft", TextAnchor::UpperLeft}, {"upperCenter", TextAnchor::UpperCenter},
                    {"upperRight", TextAnchor::UpperRight}, {"middleLeft", TextAnchor::MiddleLeft},
                    {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
                    {"lowerLeft", TextAnchor::LowerLeft}, {"lowerCenter", TextAnchor::LowerCenter},
                    {"lowerRight", TextAnchor::LowerRight}});
}

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("texture", &Image::texture)
        .enumField("fill", &Image::fill,
                   {{"none", Fill::None}, {"horizontal", Fill::Horizontal},
                    {"vertical", Fill::Vertical}, {"radial", Fill::Radial}})
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // A refused click is not counted; an accepted one is already in the count while its bindings
    // run.
    ++clicks_;
    std::vector<Binding> calls = onClick;  // a call may change the list
    for (const Binding& b : calls) invokeBinding(b, OpArg{}, world().log());
    return true;
}

void Button::reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).field("cancel", &Button::cancel).field("onClick", &Button::onClick);
}

float Slider::clampValue(float v) const {
    // The limits may be given in either order: minValue 10 with maxValue 0 gives lo 0 and hi 10.
    float lo = minValue < maxValue ? minValue : maxValue;
    float hi = minValue < maxValue ? maxValue : minValue;
    // NaN fails both comparisons below, so without this it would pass through and be stored.
    if (std::isnan(v)) v = lo;
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    float c = clampValue(v);
    if (c == value_) return;
    // Stored before the bindings run, so a binding that sets the same value again returns at the
    // check above instead of recursing.
    value_ = c;
    std::vector<Binding> calls = onValueChanged;
    for (const Binding& b : calls) invokeBinding(b, OpArg{value_}, world().log());
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also works with reversed limits: minValue 10, maxValue 0 and value 7.5 give -2.5 / -10 =
    // 0.25.
    return (value_ - minValue) / (maxValue - minValue);
}

void Slider::reflect(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .property("value", &Slider::value, &Slider::setValueWithoutNotify)
        .field("onValueChanged", &Slider::onValueChanged);
}

void ScaleTweener::onEnable() { elapsed_ = 0.0f; }

void ScaleTweener::update() {
    const Time& time = world().time();
    elapsed_ += unscaled ? time.unscaledDeltaTime() : time.deltaTime();
    // The floor keeps a zero or negative duration from dividing by zero or running backwards.
    float d = duration > 1e-4f ? duration : 1e-4f;
    float t = elapsed_ / d;
    if (loop) {
        // A loop runs there and back in two durations: t = 1.5 gives 0.5 on the way back, t = 2.25
        // gives 0.25 on the way out again.
        float cycle = std::fmod(t, 2.0f);
        t = cycle <= 1.0f ? cycle : 2.0f - cycle;
    } else if (t > 1.0f) {
        t = 1.0f;
    }
    // Smooths both ends while keeping 0, 0.5 and 1 in place: 0.25 becomes 0.0625 * 2.5 = 0.15625.
    if (curve == Curve::EaseInOut) t = t * t * (3.0f - 2.0f * t);
    transform().setLocalScale(lerp(from, to, t));
}

void ScaleTweener::reflect(TypeBuilder<ScaleTweener>& t) {
    t.field("from", &ScaleTweener::from)
        .field("to", &ScaleTweener::to)
        .field("duration", &ScaleTweener::duration)
        .field("loop", &ScaleTweener::loop)
        .field("unscaled", &ScaleTweener::unscaled)
        .enumField("curve", &ScaleTweener::curve,
                   {{"linear", Curve::Linear}, {"easeInOut", Curve::EaseInOut}, {"pingPong", Curve::PingPong}});
}

}  // namespace mb
