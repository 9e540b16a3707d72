#pragma once
// The shader the scene's meshes are drawn with, in one variant per kind of lighting:
//   Vertex             the sun and the ambient light worked out per vertex, fog per vertex: a
//                      flat-shaded low-poly scene looks the same as lit per pixel, and a software GL
//                      fills its pixels several times faster (Low);
//   VertexShadowed     the same, and per pixel what of the sun the shadow map lets through (one
//                      tap) (Medium);
//   PixelSoftShadowed  everything per pixel, with a filtered shadow map (nine taps) (High).
// Every variant takes the same inputs: the mesh's position and normal (attributes 0 and 1), per
// instance its model matrix (2 to 5), normal matrix (6 to 8), colour (9) and glow (10), and the same
// uniforms. A screen tint (scale and offset of the colour) lets full-screen translucent layers of the
// UI be folded into the scene's own pixels.

#include <string>

#include "engine/render/Gl.h"

namespace mb {

enum class Lighting { Vertex, VertexShadowed, PixelSoftShadowed };
// Whether the variant works the light out per vertex (and wants large faces cut).
inline bool perVertex(Lighting l) { return l != Lighting::PixelSoftShadowed; }

struct LitShader {
    GLuint program = 0;
    GLint viewProj = -1, lightMatrix = -1, toSun = -1, sunColor = -1, ambient = -1, fogColor = -1, fogRange = -1, eye = -1, twoSided = -1, shadowMap = -1,
          shadowTexel = -1, tintScale = -1, tintOffset = -1;

    // Builds the variant; false with the reason.
    bool build(Lighting lighting, std::string& error);
    void release();
};

}  // namespace mb
