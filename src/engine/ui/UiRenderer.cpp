#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/ui/UiFocus.h"
#include "engine/ui/UiPointer.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Slider.h"
#include "platform/Text.h"

namespace mb {

namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// Uploads a square one-channel texture and its smaller levels, each the 2x2 average of the one
// above, made here: a software GL makes them much more slowly (it draws them with shaders of its own).
void uploadWithMipmaps(std::vector<std::uint8_t> level, int size) {
    for (GLint mip = 0;; ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        if (size == 1) return;
        const int half = size / 2;
        std::vector<std::uint8_t> next(static_cast<std::size_t>(half) * static_cast<std::size_t>(half));
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                auto at = [&](int xx, int yy) { return level[static_cast<std::size_t>(yy) * static_cast<std::size_t>(size) + static_cast<std::size_t>(xx)]; };
                int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                next[static_cast<std::size_t>(y) * static_cast<std::size_t>(half) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        level = std::move(next);
        size = half;
    }
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color mixed(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Color buttonTint(Color base, ButtonState state) {
    switch (state) {
        case ButtonState::Normal: return base;
        case ButtonState::Hovered: return mixed(base, {1, 1, 1, base.a}, 0.2f);
        case ButtonState::Pressed: return scaled(base, 0.7f);
        case ButtonState::Disabled: {
            float grey = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
            Color g = mixed(base, {grey, grey, grey, base.a}, 0.7f);
            return {g.r * 0.75f, g.g * 0.75f, g.b * 0.75f, base.a * 0.6f};
        }
    }
    return base;
}

ButtonState buttonState(const Button& b, const UiPointer* p) {
    if (!b.interactable) return ButtonState::Disabled;
    if (p && p->pressed() == &b) return ButtonState::Pressed;
    if (p && p->hovered() == &b && !p->capturing()) return ButtonState::Hovered;
    return ButtonState::Normal;
}

UiRenderer::~UiRenderer() {
    if (!program_) return;
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &atlas_);
}

bool UiRenderer::init(const Font& font, std::string& error) {
    font_ = &font;
    program_ = gl::buildProgram(kVertex, kFragment, error);
    if (!program_) return false;
    screen_ = glGetUniformLocation(program_, "uScreen");
    sampler_ = glGetUniformLocation(program_, "uAtlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.loaded()) {
        uploadWithMipmaps(font.atlas(), Font::kAtlasSize);
        whiteU_ = font.whiteU();
        whiteV_ = font.whiteV();
    } else {
        // Without a font the shapes still draw, from a plain white texture.
        uploadWithMipmaps(std::vector<std::uint8_t>(16, 255), 4);
        whiteU_ = whiteV_ = 0.5f;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
    const float v[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                           {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& p : v) vertices_.insert(vertices_.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
}

void UiRenderer::solid(const ScreenRect& r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0.0f) return;
    float u = whiteU_, v = whiteV_;
    quad(r.x, r.y, r.right(), r.top(), u, v, u, v, c);
}

void UiRenderer::filledImage(const UiElement& e, Color c) {
    const Image& img = *e.image;
    float f = img.fill == Image::Fill::None ? 1.0f : img.fillAmount();
    const ScreenRect& r = e.rect;
    switch (img.fill) {
        case Image::Fill::None: solid(r, c); return;
        case Image::Fill::Horizontal: solid({r.x, r.y, r.width * f, r.height}, c); return;
        case Image::Fill::Vertical: solid({r.x, r.y, r.width, r.height * f}, c); return;
        case Image::Fill::Radial: break;
    }
    // Radial: a pie from the top, clockwise, cut to the rectangle.
    if (f <= 0.0f) return;
    float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    float rx = r.width * 0.5f, ry = r.height * 0.5f;
    float u = whiteU_, v = whiteV_;
    auto edge = [&](float angle) {
        float dx = std::sin(angle), dy = std::cos(angle);
        float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // out to the rectangle's border
        return std::pair{cx + dx * k * rx, cy + dy * k * ry};
    };
    // Between the rectangle's corners its border is straight, so one triangle per side piece is exact.
    float end = 2.0f * kPi * f;
    std::vector<float> angles{0.0f};
    for (float corner = 0.25f * kPi; corner < end; corner += 0.5f * kPi) angles.push_back(corner);
    angles.push_back(end);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        auto [x0, y0] = edge(angles[i]);
        auto [x1, y1] = edge(angles[i + 1]);
        const float tri[3][2] = {{cx, cy}, {x0, y0}, {x1, y1}};
        for (const auto& p : tri) vertices_.insert(vertices_.end(), {p[0], p[1], u, v, c.r, c.g, c.b, c.a});
    }
}

void UiRenderer::text(const UiElement& e) {
    const Text& t = *e.text;
    if (t.text().empty() || !font_->loaded()) return;
    float px = static_cast<float>(std::max(t.fontSize, 1)) * e.scale;
    for (const GlyphQuad& q : font_->layout(t.text(), px, e.rect, t.alignment))
        quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, t.color);
}

void UiRenderer::slider(const UiElement& e) {
    const Slider& s = *e.slider;
    const ScreenRect& r = e.rect;
    float trackH = std::max(4.0f, r.height * 0.3f);
    ScreenRect track{r.x, r.y + 0.5f * (r.height - trackH), r.width, trackH};
    Color trackColor = e.image ? scaled(e.image->color, 0.45f) : Color{0.15f, 0.17f, 0.22f, 0.9f};
    trackColor.a = std::max(trackColor.a, 0.6f);
    solid(track, trackColor);
    float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
    solid({track.x, track.y, track.width * t, track.height}, {0.32f, 0.7f, 1.0f, 1.0f});
    float hw = std::max(8.0f, r.height * 0.5f);
    float hx = r.x + r.width * t;
    solid({hx - 0.5f * hw, r.y, hw, r.height}, {0.96f, 0.97f, 1.0f, 1.0f});
}

void UiRenderer::setClip(const ScreenRect& clip) {
    if (clip.x == clip_.x && clip.y == clip_.y && clip.width == clip_.width && clip.height == clip_.height) return;
    flush();
    clip_ = clip;
    glScissor(static_cast<GLint>(std::floor(clip.x)), static_cast<GLint>(std::floor(clip.y)),
              static_cast<GLsizei>(std::ceil(clip.width)), static_cast<GLsizei>(std::ceil(clip.height)));
}

void UiRenderer::flush() {
    if (vertices_.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / 8));
    vertices_.clear();
}

// The focus frame: a bright border just outside the control.
void UiRenderer::frame(const UiElement& e) {
    const ScreenRect& r = e.rect;
    const float w = std::max(2.0f, 4.0f * e.scale);
    const Color c{1.0f, 0.86f, 0.3f, 1.0f};
    solid({r.x - w, r.y - w, r.width + 2 * w, w}, c);
    solid({r.x - w, r.top(), r.width + 2 * w, w}, c);
    solid({r.x - w, r.y, w, r.height}, c);
    solid({r.right(), r.y, w, r.height}, c);
}

void UiRenderer::draw(const std::vector<UiElement>& ui, const UiPointer* pointer, int width, int height,
                      const UiFocus* focus) {
    if (!program_ || ui.empty()) return;
    width_ = width;
    height_ = height;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(sampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    clip_ = {-1, -1, -1, -1};
    // A focused control that a panel has since covered shows no focus (the next key leaves it).
    if (focus && !focus->reachesFocus(ui)) focus = nullptr;
    for (const UiElement& e : ui) {
        if (e.clip.width <= 0 || e.clip.height <= 0) continue;
        setClip(e.clip);
        if (e.slider) {
            slider(e);
        } else if (e.image) {
            Color c = e.image->color;
            if (e.button) {
                ButtonState state = buttonState(*e.button, pointer);
                if (state == ButtonState::Normal && focus && focus->isFocused(e)) state = ButtonState::Hovered;
                c = buttonTint(c, state);
            }
            filledImage(e, c);
        }
        if (e.text) text(e);
        if (focus && focus->isFocused(e)) frame(e);
    }
    flush();
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace mb
