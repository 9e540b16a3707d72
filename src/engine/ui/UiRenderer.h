#pragma once
// Draws the retained user interface laid out by layoutUi over the frame: images (solid, or filled in
// part for wait bars: horizontally, vertically or radially), text labels in the TrueType font,
// buttons with their normal, hovered, pressed and not-interactable looks, sliders with their fill
// and handle, and scroll areas that cut off their content. Needs a current GL ES 3.0 context.
//
// Every quad and glyph of the frame goes into one vertex buffer, cut to its clip rectangle on the
// CPU, and is drawn in one draw call; the buffer is only filled again when something changed.
// Elements that are fully transparent, or hidden under an opaque element drawn after them, are left
// out. A full-screen solid image (the dimmed backdrop behind a panel) is not blended over the whole
// frame: prepare() folds it into the colours of everything below it and hands what it does to the
// 3D view to the scene renderer as a ScreenTint.
//
//   ScreenTint tint = ui.prepare(layout, &pointer, width, height, &focus);
//   scene.render(world, width, height, dt, tint);
//   ui.draw();

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/ScreenTint.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiLayout.h"

namespace mb {

class Button;
class UiFocus;
class UiPointer;

// The colour a button's image takes in each state.
enum class ButtonState { Normal, Hovered, Pressed, Disabled };
Color buttonTint(Color base, ButtonState state);
ButtonState buttonState(const Button& button, const UiPointer* pointer);

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the shader and uploads the font's atlas; false with the reason on failure. Without a
    // loaded font everything but the text still draws.
    bool init(const Font& font, std::string& error);
    // Works out the frame's quads and what the UI's full-screen layers do to the 3D view below it,
    // for a view that is yet to be drawn with that tint. The control that has the keyboard's or
    // gamepad's focus, if any, gets the hovered look and a bright frame.
    ScreenTint prepare(const std::vector<UiElement>& ui, const UiPointer* pointer, int width, int height,
                       const UiFocus* focus = nullptr);
    // Draws what prepare() worked out over the frame.
    void draw();
    // Both at once over a frame already drawn: the full-screen layers blend over it.
    void draw(const std::vector<UiElement>& ui, const UiPointer* pointer, int width, int height,
              const UiFocus* focus = nullptr);

    // Of the last frame: the draw calls made, the elements left out (transparent or hidden) and the
    // layers folded into what lies below them.
    int drawCalls() const { return drawCalls_; }
    int elementsLeftOut() const { return leftOut_; }
    int layersFolded() const { return folded_; }
    // How many times the vertex buffer was filled.
    int uploads() const { return uploads_; }

private:
    struct CachedText {
        std::string text;
        float px = 0;
        ScreenRect rect;
        TextAnchor alignment = TextAnchor::UpperLeft;
        std::vector<GlyphQuad> quads;
        ScreenRect bounds;
        unsigned long long frame = 0;
    };
    void build(const std::vector<UiElement>& ui, const UiPointer* pointer, const UiFocus* focus, bool foldLayers);
    const CachedText& glyphs(const UiElement& e);
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c);
    void triangle(const float (&p)[3][2], Color c);
    void solid(const ScreenRect& r, Color c);
    void filledImage(const UiElement& e, Color c);
    void text(const UiElement& e, Color c);
    void slider(const UiElement& e);
    void frame(const UiElement& e);

    const Font* font_ = nullptr;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
    GLint screen_ = -1, sampler_ = -1;
    float whiteU_ = 0.5f, whiteV_ = 0.5f;  // a fully covered spot of the atlas
    std::vector<float> vertices_, uploaded_;
    bool uploadedOnce_ = false;
    ScreenRect clip_;   // of the element being built
    ScreenTint tint_;   // of the element being built: the folded layers above it
    std::vector<ScreenTint> tints_;
    ScreenTint viewTint_;
    std::vector<char> foldedLayer_;
    struct Range {
        std::size_t begin, end;
        ScreenRect bounds;
    };
    struct Cover {
        ScreenRect rect;
        std::size_t index;
    };
    std::vector<Range> ranges_;
    std::vector<Cover> covers_;
    std::vector<float> kept_;
    std::unordered_map<const Text*, CachedText> texts_;
    unsigned long long builds_ = 0;
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0, leftOut_ = 0, folded_ = 0, uploads_ = 0;
};

}  // namespace mb
