#pragma once
// What each graphics quality level means to the renderer. Levels past the last named one use the
// highest settings; negative levels the lowest.

#include "engine/render/LitShader.h"

namespace mb {

struct QualitySettings {
    Lighting lighting = Lighting::Vertex;
    bool shadows = false;
    int shadowMapSize = 0;      // texels per side
    float shadowRange = 0.0f;   // half width of the shadowed area around the view, metres
    bool softShadows = false;   // filtered shadow edges
    int msaaSamples = 0;        // anti-aliasing samples (0: none)
    float drawDistance = 150.0f;  // metres; farther things are not drawn and the fog ends there
};

// 0 Low: lit per vertex, no shadows, no anti-aliasing, 150 m; 1 Medium: lit per vertex, 1024
// shadows, 2x, 300 m; 2 High: lit per pixel, 2048 soft shadows, 4x, 600 m.
QualitySettings qualitySettings(int level);

}  // namespace mb
