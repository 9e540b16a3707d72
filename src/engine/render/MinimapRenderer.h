#pragma once
// Draws the world's minimap (the first of its Minimaps service with a frame) as a flat 2D map into
// its frame's rectangle: the background by a scissored clear, the static world's footprints that
// reach into the frame in one draw from a buffer built once per scene, and the overlay (the
// player's arrow, the icons) in one more. No second camera: the 3D scene is not drawn again.
// Needs a current GL ES 3.0 context.

#include <string>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/MinimapShapes.h"

namespace mb {

class Minimap;
class World;

class MinimapRenderer {
public:
    MinimapRenderer() = default;
    ~MinimapRenderer();
    MinimapRenderer(const MinimapRenderer&) = delete;
    MinimapRenderer& operator=(const MinimapRenderer&) = delete;

    // Draws over what the framebuffer holds, in a screen of that size (pixels). Returns the draw
    // calls it made (0 when no minimap shows).
    int draw(World& world, int width, int height);

private:
    bool ensureProgram();
    void rebuildWorld(World& world);
    void bindVertices(GLuint buffer);

    GLuint program_ = 0, vao_ = 0, worldVbo_ = 0, worldIbo_ = 0, overlayVbo_ = 0;
    GLint centre_ = -1, turn_ = -1, scale_ = -1, origin_ = -1, screen_ = -1;
    MapWorld world_;                    // the footprints' pieces (their vertices are in worldVbo_)
    std::vector<std::uint32_t> shown_;  // this frame's, kept for the next
    int builtForLoad_ = -1;             // the scene load the world buffer was built for
    const Minimap* builtForMap_ = nullptr;
    bool failed_ = false;               // the shader did not build: nothing is drawn
    std::string error_;
    std::vector<MapVertex> overlay_;    // this frame's icons, kept for the next
};

}  // namespace mb
