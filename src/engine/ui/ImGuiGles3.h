#pragma once
// Draws Dear ImGui's draw data with OpenGL ES 3.0 (what phones have): one shader, one vertex
// array, the font atlas as a texture. The atlas is baked (Dear ImGui rasterises its fonts then) and
// uploaded only when it is first needed. Needs the GL context current for every call.

#include <string>

struct ImDrawData;

namespace mb {

class ImGuiGles3 {
public:
    ImGuiGles3() = default;
    ~ImGuiGles3();
    ImGuiGles3(const ImGuiGles3&) = delete;
    ImGuiGles3& operator=(const ImGuiGles3&) = delete;

    // Builds the shader and the buffers.
    bool init(std::string& error);
    void shutdown();
    bool ready() const { return program_ != 0; }
    // Bakes the current ImGui context's font atlas and uploads it, the first time only: before the
    // first ImGui frame.
    void ensureFontTexture();
    bool fontTextureMade() const { return font_ != 0; }
    // Draws on top of what the frame holds; the GL state it changes is put back.
    void render(const ImDrawData* data);

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, font_ = 0;
    int projection_ = -1, sampler_ = -1;
};

}  // namespace mb
