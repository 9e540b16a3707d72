/*
 * Each draw finds the placed frame, builds what it still lacks and then makes at most two draw
 * calls through one shader and one vertex array. The footprints stay on the GL between frames,
 * where a frame sends just the indices of those near its view; the overlay is worked out and sent
 * anew. World metres and overlay pixels share the shader, whose uniforms either turn and scale the
 * points or let them through unchanged. The GL objects are made by the first draw that has a frame
 * to fill, so constructing a renderer needs no context.
 */
#include "engine/render/MinimapRenderer.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/render/MinimapShapes.h"
#include "engine/ui/UiLayout.h"
#include "platform/Minimap.h"
#include "platform/World.h"

namespace mb {

namespace {

// World x/z (or pixels, with no turn and a scale of 1) into the frame, then into clip space.
const char* kMapVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
uniform vec2 uCentre;
uniform vec2 uTurn;
uniform float uScale;
uniform vec2 uOrigin;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
    vec2 d = aPosition - uCentre;
    vec2 p = vec2(d.x * uTurn.x - d.y * uTurn.y, d.x * uTurn.y + d.y * uTurn.x) * uScale + uOrigin;
    vColor = aColor;
    gl_Position = vec4(p / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kMapFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Replaces the buffer's whole store, so the vertex count may differ from the last upload.
void upload(GLuint buffer, const std::vector<MapVertex>& vertices, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MapVertex)), vertices.data(), usage);
}

}  // namespace

MinimapRenderer::~MinimapRenderer() {
    // The other objects are generated straight after the program, so a zero program means there is
    // nothing to delete and no GL call is made.
    if (!program_) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &worldVbo_);
    glDeleteBuffers(1, &worldIbo_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteProgram(program_);
}

bool MinimapRenderer::ensureProgram() {
    if (program_) return true;
    // A failed build is remembered, so the shader is not compiled again on each frame.
    if (failed_) return false;
    program_ = gl::buildProgram(kMapVertex, kMapFragment, error_);
    if (!program_) {
        failed_ = true;
        return false;
    }
    auto u = [&](const char* n) { return glGetUniformLocation(program_, n); };
    centre_ = u("uCentre");
    turn_ = u("uTurn");
    scale_ = u("uScale");
    origin_ = u("uOrigin");
    screen_ = u("uScreen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &worldVbo_);
    glGenBuffers(1, &worldIbo_);
    glGenBuffers(1, &overlayVbo_);
    return true;
}

// The pieces hold positions in the uploaded buffer, so the two are replaced together and the
// vertices must go up in the order the pieces count them.
void MinimapRenderer::rebuildWorld(World& world) {
    world_ = staticWorldFootprints(world);
    upload(worldVbo_, world_.vertices, GL_STATIC_DRAW);
    world_.vertices.clear();  // on the GL now; the pieces say where
    world_.vertices.shrink_to_fit();
}

// The vertex array records which buffer each attribute reads. As one array serves both buffers,
// this must run before each draw, with vao_ bound.
void MinimapRenderer::bindVertices(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(MapVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(MapVertex), reinterpret_cast<void*>(offsetof(MapVertex, color)));
}

int MinimapRenderer::draw(World& world, int width, int height) {
    Minimap* map = world.service<Minimaps>().shown();
    if (!map || width <= 0 || height <= 0) return 0;
    UiRect* frame = map->frame.get();
    std::optional<PlacedElement> placed =
        frame ? placeElement(frame->gameObject(), static_cast<float>(width), static_cast<float>(height)) : std::nullopt;
    if (!placed || placed->rect.width < 1.0f || placed->rect.height < 1.0f) return 0;
    if (!ensureProgram()) {
        world.log().warning("minimap: not drawn: " + error_);
        error_.clear();
        return 0;
    }
    // A static object that moves or changes colour within one scene load keeps its old footprint
    // until the load count or the shown map changes.
    if (world.sceneLoadCount() != builtForLoad_ || map != builtForMap_) {
        rebuildWorld(world);
        builtForLoad_ = world.sceneLoadCount();
        builtForMap_ = map;
    }
    const ScreenRect& r = placed->rect;
    const MinimapView view = MinimapView::of(*map, r.x, r.y, r.width, r.height);

    glViewport(0, 0, width, height);
    // The scissor also bounds the clear, which the viewport would not. The viewport stays the
    // whole screen because the shader works in screen pixels.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(r.x)), static_cast<GLint>(std::floor(r.y)),
              static_cast<GLsizei>(std::ceil(r.width)), static_cast<GLsizei>(std::ceil(r.height)));
    // Without a depth test the order of the triangles alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(map->background.r, map->background.g, map->background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(program_);
    glBindVertexArray(vao_);
    glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    int calls = 0;
    visibleFootprints(world_, view, shown_);
    if (!shown_.empty()) {
        // These uniforms give the same mapping as MinimapView::toScreen. The two must stay in
        // step, or the icons would drift off the ground they mark.
        glUniform2f(centre_, view.centreX, view.centreZ);
        glUniform2f(turn_, std::cos(view.rotation), std::sin(view.rotation));
        glUniform1f(scale_, view.pixelsPerMetre);
        glUniform2f(origin_, r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        bindVertices(worldVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, worldIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shown_.size() * sizeof(std::uint32_t)),
                     shown_.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shown_.size()), GL_UNSIGNED_INT, nullptr);
        ++calls;
    }
    minimapOverlay(*map, view, placed->scale, overlay_);
    if (!overlay_.empty()) {
        upload(overlayVbo_, overlay_, GL_STREAM_DRAW);
        // With no turn and a scale of 1, pixel (120, 40) stays (120, 40).
        glUniform2f(centre_, 0.0f, 0.0f);
        glUniform2f(turn_, 1.0f, 0.0f);
        glUniform1f(scale_, 1.0f);
        glUniform2f(origin_, 0.0f, 0.0f);
        // Just the overlay needs blending: its outlines are partly transparent, while the
        // footprints have an alpha of 1.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        bindVertices(overlayVbo_);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay_.size()));
        glDisable(GL_BLEND);
        ++calls;
    }
    glBindVertexArray(0);
    // The depth test and face culling are still off when this returns.
    glDisable(GL_SCISSOR_TEST);
    return calls;
}

}  // namespace mb
