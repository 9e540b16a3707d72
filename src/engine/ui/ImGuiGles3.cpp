/*
 * Draws Dear ImGui's draw lists with OpenGL ES 3. init() builds the program, the buffers and a
 * vertex array that records the vertex layout; ensureFontTexture() uploads the font atlas once a
 * program exists; render() streams each list into the same two buffers and issues its commands.
 * These calls put back the bindings they change, so the GUI can be drawn between other GL work.
 * Every call that touches GL objects needs the context current, the destructor's included.
 */
#include "engine/ui/ImGuiGles3.h"

#include <GLES3/gl3.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "engine/render/Gl.h"

namespace mb {

namespace {

// GLSL ES 3.00 bodies; gl::buildProgram puts the version line for the context in front.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 projection;
out vec2 fragUv;
out vec4 fragColor;
void main() {
    fragUv = uv;
    fragColor = color;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// The font atlas is white with its coverage in alpha, so the product tints glyphs with the vertex
// colour.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D image;
in vec2 fragUv;
in vec4 fragColor;
layout(location = 0) out vec4 outColor;
void main() {
    outColor = fragColor * texture(image, fragUv);
}
)";

// The GL state render() changes, to put back afterwards.
struct SavedState {
    GLint program, texture, activeTexture, arrayBuffer, vertexArray, viewport[4], scissor[4];
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEqRgb, blendEqAlpha;
    GLboolean blend, cull, depth, stencil, scissorTest;

    // The constructor records and the destructor restores, so a local in render() covers
    // everything up to the end of that function.
    SavedState() {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // Texture bindings belong to a unit. Unit 0 is selected before asking, because that is the
        // unit render() binds to.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    }
    static void set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program));
        // Unit 0 is still active here, so its texture goes back before the caller's unit is
        // selected again.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBlendEquationSeparate(static_cast<GLenum>(blendEqRgb), static_cast<GLenum>(blendEqAlpha));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cull);
        set(GL_DEPTH_TEST, depth);
        set(GL_STENCIL_TEST, stencil);
        set(GL_SCISSOR_TEST, scissorTest);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    }
};

}  // namespace

ImGuiGles3::~ImGuiGles3() { shutdown(); }

// May be called again: the old objects are released first. On failure program_ is 0, and
// ensureFontTexture() then does nothing.
bool ImGuiGles3::init(std::string& error) {
    shutdown();
    program_ = gl::buildProgram(kVertexShader, kFragmentShader, error);
    if (!program_) {
        error = "GUI shader: " + error;
        return false;
    }
    projection_ = glGetUniformLocation(program_, "projection");
    sampler_ = glGetUniformLocation(program_, "image");

    GLint boundVao = 0, boundBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array is bound first because it records the element buffer binding and the
    // attribute pointers set below.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, so vbo_ has
    // to be bound by now. The attributes refer to the buffer object and stay valid when render()
    // gives it new contents.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
    // GL_TRUE normalises the four colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));

    // Switching the vertex array away before any other element buffer is bound keeps ibo_ recorded
    // in vao_.
    glBindVertexArray(static_cast<GLuint>(boundVao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(boundBuffer));
    return true;
}

// Does its work once, until shutdown() clears font_. It needs a current ImGui context with its
// fonts already added.
void ImGuiGles3::ensureFontTexture() {
    if (font_ || !program_) return;
    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &font_);
    glBindTexture(GL_TEXTURE_2D, font_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The texture name travels through ImGui as an opaque id; render() casts it back when a
    // command uses it.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(font_)));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
}

// Names of 0 are skipped and all are cleared at the end, so repeated calls, or one before init(),
// delete nothing twice.
void ImGuiGles3::shutdown() {
    if (font_) glDeleteTextures(1, &font_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
    font_ = ibo_ = vbo_ = vao_ = program_ = 0;
    // The atlas would otherwise keep the id of a deleted texture. The ImGui context may already be
    // gone when the destructor runs, hence the test.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

void ImGuiGles3::render(const ImDrawData* data) {
    if (!ready() || !data) return;
    float scaleX = data->FramebufferScale.x, scaleY = data->FramebufferScale.y;
    int fbWidth = static_cast<int>(data->DisplaySize.x * scaleX);
    int fbHeight = static_cast<int>(data->DisplaySize.y * scaleY);
    // A minimised window can have no area; going on would also divide by zero in the projection.
    if (fbWidth <= 0 || fbHeight <= 0 || data->CmdListsCount == 0) return;

    SavedState saved;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The alpha channel has its own source factor so that coverage adds up: 0.5 over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);

    float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    // Column by column, as GL expects. For a display of 800 by 600 at the origin, x runs from -1
    // at 0 to 1 at 800, and y from 1 at 0 to -1 at 600, which turns ImGui's downward y around.
    const float projection[16] = {
        2.0f / (r - l), 0, 0, 0,
        0, 2.0f / (t - b), 0, 0,
        0, 0, -1.0f, 0,
        (r + l) / (l - r), (t + b) / (b - t), 0, 1.0f,
    };
    glUseProgram(program_);
    glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
    glUniform1i(sampler_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);

    GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Both buffers are refilled for every list, so the list's commands must be drawn before
        // the next upload.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not
                // be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // Clip rectangles are in display units from the top left, while glScissor wants
            // framebuffer pixels from the bottom left. At scale 2 and height 600, a clip from y 50
            // to 100 becomes 100 to 200, hence a scissor at 400, 100 high.
            float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
            float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
            // An inverted rectangle would give glScissor a negative size, which is a GL error.
            if (x1 <= x0 || y1 <= y0) continue;
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbHeight) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices and GL wants bytes: with 16-bit indices an offset of 6
            // becomes 12.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
        }
    }
    // The element buffer binding belongs to the vertex array: unbind ours with it.
    glBindVertexArray(0);
}

}  // namespace mb
