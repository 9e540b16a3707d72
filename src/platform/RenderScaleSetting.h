#pragma once
// The render scale control of a settings panel: a slider of whole steps, the first one "Auto" (the
// renderer chooses the scale that holds 60 frames a second) and the others 50 % to 100 % in steps of
// 5 %, with an optional label that shows the choice. The choice is kept in the stored preferences
// under kKey (0 for "Auto", else the percentage; absent: "Auto"), applied when the control starts
// and each time the slider moves.
//
//   {"type": "Slider", "fields": {"minValue": 0, "maxValue": 11, "wholeNumbers": true,
//     "onValueChanged": [{"target": "@settings", "call": "RenderScaleSetting.Changed"}]}}

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Slider.h"
#include "platform/Text.h"

namespace mb {

class Preferences;

class RenderScaleSetting : public Component {
public:
    static constexpr const char* kKey = "renderscale";

    Ref<Slider> slider;
    Ref<Text> label;

    void start() override;
    // Bound to the slider: takes its step, stores and applies it.
    void Changed();

    // The stored choice, brought into the range (0 for "Auto"); and the text the label shows for it.
    static int stored(const Preferences& prefs);
    static std::string describe(int percent);
    // A slider step and the choice it stands for.
    static int percentOfStep(int step);
    static int stepOfPercent(int percent);

    static void reflect(TypeBuilder<RenderScaleSetting>& t);

private:
    void show(int percent);
};

}  // namespace mb
