/*
 * Maps a slider's whole steps to render scale percentages and back, and keeps the choice in the
 * preferences. At start the stored value sets the slider and goes to the graphics; a slider move
 * goes from step to percentage, then to the preference and the graphics. Both paths end in show,
 * which also updates the label if there is one.
 */
#include "platform/RenderScaleSetting.h"

#include <algorithm>
#include <cmath>

#include "platform/Graphics.h"
#include "platform/Preferences.h"
#include "platform/Reflection.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/World.h"

namespace mb {

namespace {
constexpr int kStepPercent = 5;
// With a minimum of 50 this gives (100 - 50) / 5 + 1 = 11 steps; step 0, "Auto", is not counted.
constexpr int kSteps = (100 - Graphics::kMinRenderScale) / kStepPercent + 1;  // 50 .. 100
}  // namespace

int RenderScaleSetting::percentOfStep(int step) {
    if (step <= 0) return Graphics::kAutoRenderScale;
    return Graphics::kMinRenderScale + (std::min(step, kSteps) - 1) * kStepPercent;
}

int RenderScaleSetting::stepOfPercent(int percent) {
    if (percent == Graphics::kAutoRenderScale) return 0;
    percent = std::clamp(percent, Graphics::kMinRenderScale, 100);
    // Adding half a step rounds to the nearest one: 73 gives 1 + 25 / 5 = 6, which is 75 %.
    return 1 + (percent - Graphics::kMinRenderScale + kStepPercent / 2) / kStepPercent;
}

int RenderScaleSetting::stored(const Preferences& prefs) {
    // A stray stored value comes to the nearest step ("Auto" below the range).
    const int v = prefs.getInt(kKey);
    if (v < Graphics::kMinRenderScale / 2) return Graphics::kAutoRenderScale;
    return percentOfStep(stepOfPercent(v));
}

std::string RenderScaleSetting::describe(int percent) {
    return percent == Graphics::kAutoRenderScale ? std::string("Auto") : std::to_string(percent) + " %";
}

void RenderScaleSetting::show(int percent) {
    world().graphics().setRenderScale(percent);
    if (Text* t = label.get()) t->setText(describe(percent));
}

void RenderScaleSetting::start() {
    const int percent = stored(world().prefs());
    // Without notify, so that starting does not run the bound Changed and store the preference
    // again.
    if (Slider* s = slider.get()) s->setValueWithoutNotify(static_cast<float>(stepOfPercent(percent)));
    show(percent);
}

void RenderScaleSetting::Changed() {
    Slider* s = slider.get();
    if (!s) return;
    const int percent = percentOfStep(static_cast<int>(std::lround(s->value())));
    world().prefs().setInt(kKey, percent);
    show(percent);
}

void RenderScaleSetting::reflect(TypeBuilder<RenderScaleSetting>& t) {
    t.field("slider", &RenderScaleSetting::slider).field("label", &RenderScaleSetting::label).op("Changed", &RenderScaleSetting::Changed);
}

}  // namespace mb
