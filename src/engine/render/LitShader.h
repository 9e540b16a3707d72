#pragma once
// The shader the scene's meshes are drawn with, in one variant per kind of lighting:
//   Vertex      the sun and the ambient light worked out per vertex, fog per vertex (the Low
//               quality level: a flat-shaded low-poly scene looks the same, and a software GL
//               fills its pixels several times faster);
//   Pixel       per pixel, with the sun's shadow map (one tap);
//   PixelSoft   per pixel, with a filtered shadow map (nine taps).
// Every variant takes the same inputs: the mesh's position and normal (attributes 0 and 1), per
// instance its model matrix (2 to 5), normal matrix (6 to 8), colour (9) and glow (10), and the same
// uniforms. A screen tint (scale and offset of the colour) lets full-screen translucent layers of the
// UI be folded into the scene's own pixels.

#include <string>

#include "engine/render/Gl.h"

namespace mb {

enum class Lighting { Vertex, Pixel, PixelSoft };

struct LitShader {
    GLuint program = 0;
    GLint viewProj = -1, lightMatrix = -1, toSun = -1, sunColor = -1, ambient = -1, fogColor = -1, fogRange = -1, eye = -1, twoSided = -1, shadowMap = -1,
          shadowTexel = -1, tintScale = -1, tintOffset = -1;

    // Builds the variant; false with the reason.
    bool build(Lighting lighting, std::string& error);
    void release();
};

}  // namespace mb
