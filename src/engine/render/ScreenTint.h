#pragma once
// What full-screen translucent layers of the UI (a dimmed backdrop behind a panel) do to everything
// drawn before them: colour x scale + offset per channel. The UI folds such layers into the colours of
// what lies below them (the 3D view, the earlier UI elements) instead of blending whole screens over
// the frame; the picture is the same, less its rounding. A layer of full opacity leaves a scale of 0:
// what lies below does not show at all.

#include "platform/Math.h"

namespace mb {

struct ScreenTint {
    Color scale{1, 1, 1, 1};
    Color offset{0, 0, 0, 0};

    // This tint followed by a layer of that colour and opacity.
    void addLayer(Color layer) {
        const float a = layer.a;
        scale = {scale.r * (1 - a), scale.g * (1 - a), scale.b * (1 - a), 1};
        offset = {offset.r * (1 - a) + layer.r * a, offset.g * (1 - a) + layer.g * a, offset.b * (1 - a) + layer.b * a, 0};
    }
    // A layer of that colour and opacity followed by this tint (for what lies below the layer).
    void addLayerBelow(Color layer) {
        const float a = layer.a;
        offset = {offset.r + layer.r * a * scale.r, offset.g + layer.g * a * scale.g, offset.b + layer.b * a * scale.b, 0};
        scale = {scale.r * (1 - a), scale.g * (1 - a), scale.b * (1 - a), 1};
    }
    Color apply(Color c) const {
        return {c.r * scale.r + offset.r, c.g * scale.g + offset.g, c.b * scale.b + offset.b, c.a};
    }
    bool identity() const { return scale == Color{1, 1, 1, 1} && offset == Color{0, 0, 0, 0}; }
    bool hidesBelow() const { return scale.r <= 0.0f && scale.g <= 0.0f && scale.b <= 0.0f; }
};

}  // namespace mb
