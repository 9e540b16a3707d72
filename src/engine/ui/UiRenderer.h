#pragma once
// Draws the retained user interface laid out by layoutUi over the frame: images (solid, or filled in
// part for wait bars: horizontally, vertically or radially), text labels in the TrueType font,
// buttons with their normal, hovered, pressed and not-interactable looks, sliders with their fill
// and handle, and scroll areas that cut off their content. Needs a current GL ES 3.0 context.

#include <string>
#include <vector>

#include "engine/render/Gl.h"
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
    // The control that has the keyboard's or gamepad's focus, if any, gets the hovered look and a
    // bright frame.
    void draw(const std::vector<UiElement>& ui, const UiPointer* pointer, int width, int height,
              const UiFocus* focus = nullptr);

private:
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c);
    void solid(const ScreenRect& r, Color c);
    void filledImage(const UiElement& e, Color c);
    void text(const UiElement& e);
    void slider(const UiElement& e);
    void frame(const UiElement& e);
    void setClip(const ScreenRect& clip);
    void flush();

    const Font* font_ = nullptr;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
    GLint screen_ = -1, sampler_ = -1;
    float whiteU_ = 0.5f, whiteV_ = 0.5f;  // a fully covered spot of the atlas
    std::vector<float> vertices_;
    ScreenRect clip_;
    int width_ = 0, height_ = 0;
};

}  // namespace mb
