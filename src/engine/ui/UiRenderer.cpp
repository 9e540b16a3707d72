/*
 * Turns the laid-out elements into a single list of triangles and draws it with one call, from one
 * texture that holds both the glyphs and a white spot for plain shapes. init has to succeed first;
 * until then prepare and draw do nothing. There are two ways through: draw with a list builds and
 * draws at once, while prepare builds, folds full-screen layers into a returned tint, and leaves
 * the drawing to a later draw without arguments. In build, clip_ and tint_ are set for one element
 * at a time and the shape methods read them as they append vertices. The quads stay in vertices_
 * until the next build.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <array>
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

// Screen pixels from the bottom left become clip coordinates: on a screen 1280 wide, x 640 gives 0
// and x 1280 gives 1.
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

// The texture's one channel only scales the alpha, so glyphs and plain shapes share this program;
// shapes sample a white spot, where the factor is 1.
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
        // The size has to be a power of two: an odd size would lose its last row and column in the
        // halving.
        const int half = size / 2;
        std::vector<std::uint8_t> next(static_cast<std::size_t>(half) * static_cast<std::size_t>(half));
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                auto at = [&](int xx, int yy) { return level[static_cast<std::size_t>(yy) * static_cast<std::size_t>(size) + static_cast<std::size_t>(xx)]; };
                int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                // Adding 2 rounds to the nearest value instead of down: a sum of 3 gives 1, not 0.
                next[static_cast<std::size_t>(y) * static_cast<std::size_t>(half) + static_cast<std::size_t>(x)] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        level = std::move(next);
        size = half;
    }
}

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

bool isEmpty(const ScreenRect& r) { return r.width <= 0.0f || r.height <= 0.0f; }
// Shared edges count as inside, so a rectangle contains one equal to itself. The folding and
// covering tests in build depend on that for images that fit the screen exactly.
bool contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.top() <= outer.top();
}

// Position 2, texture coordinates 2, colour 4. The attribute offsets in init, the vertices that
// quad and triangle append and the bounds loop in build all assume this layout.
constexpr std::size_t kFloatsPerVertex = 8;
Color mixed(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Color buttonTint(Color base, ButtonState state) {
    switch (state) {
        case ButtonState::Normal: return base;
        // A fifth of the way to white at the same alpha: a channel of 0.5 becomes 0.6.
        case ButtonState::Hovered: return mixed(base, {1, 1, 1, base.a}, 0.2f);
        case ButtonState::Pressed: return scaled(base, 0.7f);
        case ButtonState::Disabled: {
            float grey = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
            // Most of the hue goes first, then brightness and alpha are lowered. An opaque white
            // button ends at 0.75 grey with alpha 0.6.
            Color g = mixed(base, {grey, grey, grey, base.a}, 0.7f);
            return {g.r * 0.75f, g.g * 0.75f, g.b * 0.75f, base.a * 0.6f};
        }
    }
    return base;
}

ButtonState buttonState(const Button& b, const UiPointer* p) {
    // The order ranks the states: a button that isn't interactable looks disabled even under a
    // press, and no button looks hovered while the pointer holds something. Without a pointer only
    // disabled and normal remain.
    if (!b.interactable) return ButtonState::Disabled;
    if (p && p->pressed() == &b) return ButtonState::Pressed;
    if (p && p->hovered() == &b && !p->capturing()) return ButtonState::Hovered;
    return ButtonState::Normal;
}

UiRenderer::~UiRenderer() {
    // The other GL objects are made only after the program was built, so no program means nothing
    // to delete. Otherwise the GL context must still be current here.
    if (!program_) return;
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &atlas_);
}

bool UiRenderer::init(const Font& font, std::string& error) {
    // Only the address is kept, so the font must outlive the renderer's use of it.
    font_ = &font;
    program_ = gl::buildProgram(kVertex, kFragment, error);
    if (!program_) return false;
    screen_ = glGetUniformLocation(program_, "uScreen");
    sampler_ = glGetUniformLocation(program_, "uAtlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array remembers the attribute layout and the buffer it reads from, so drawing
    // only has to bind it again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are packed bytes. With GL's default alignment of 4, the levels 2 and 1 texels wide
    // would be read as if their rows were padded, past the end of the data.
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
    // This filter needs every level down to 1 x 1; with one missing the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// A quad cut to the clip rectangle (its texture coordinates cut with it), in the element's tint.
void UiRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c) {
    const float cx0 = std::max(x0, clip_.x), cx1 = std::min(x1, clip_.right());
    const float cy0 = std::max(y0, clip_.y), cy1 = std::min(y1, clip_.top());
    // Besides dropping what lies outside, this makes sure x1 > x0 and y1 > y0, so the divisions
    // below can't be by zero.
    if (cx0 >= cx1 || cy0 >= cy1) return;
    // A quad from x 0 to 10 with u from 0 to 1, cut at x 4, starts at u 0.4, so a glyph is cropped
    // and not squeezed.
    auto u = [&](float x) { return u0 + (u1 - u0) * (x - x0) / (x1 - x0); };
    auto v = [&](float y) { return v0 + (v1 - v0) * (y - y0) / (y1 - y0); };
    const float a0 = u(cx0), a1 = u(cx1), b0 = v(cy0), b1 = v(cy1);
    // Applies what the folded layers drawn after this element would have done to its colour.
    c = tint_.apply(c);
    const float p[6][4] = {{cx0, cy0, a0, b0}, {cx1, cy0, a1, b0}, {cx1, cy1, a1, b1},
                           {cx0, cy0, a0, b0}, {cx1, cy1, a1, b1}, {cx0, cy1, a0, b1}};
    for (const auto& q : p) vertices_.insert(vertices_.end(), {q[0], q[1], q[2], q[3], c.r, c.g, c.b, c.a});
}

// A solid triangle cut to the clip rectangle (the pieces of radial fills).
void UiRenderer::triangle(const float (&p)[3][2], Color c) {
    // Sutherland-Hodgman against the four sides of the clip.
    std::array<std::array<float, 2>, 8> poly{}, next{};
    // Each of the four cuts adds at most one corner to a convex shape, so at most 7 of the 8
    // places are used.
    std::size_t n = 3;
    for (std::size_t i = 0; i < 3; ++i) poly[i] = {p[i][0], p[i][1]};
    auto cut = [&](int axis, float bound, bool keepAbove) {
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % n];
            const bool inA = keepAbove ? a[axis] >= bound : a[axis] <= bound;
            const bool inB = keepAbove ? b[axis] >= bound : b[axis] <= bound;
            if (inA) next[m++] = a;
            if (inA != inB) {
                // The two ends lie on different sides of the bound, so their coordinates differ
                // and the divisor isn't zero.
                const float t = (bound - a[axis]) / (b[axis] - a[axis]);
                next[m++] = {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
            }
        }
        poly = next;
        n = m;
    };
    cut(0, clip_.x, true);
    cut(0, clip_.right(), false);
    cut(1, clip_.y, true);
    cut(1, clip_.top(), false);
    c = tint_.apply(c);
    // The remaining shape is convex, so a fan from its first corner fills it. Fewer than three
    // corners left means nothing is added.
    for (std::size_t i = 1; i + 1 < n; ++i)
        for (const auto& q : {poly[0], poly[i], poly[i + 1]})
            vertices_.insert(vertices_.end(), {q[0], q[1], whiteU_, whiteV_, c.r, c.g, c.b, c.a});
}

void UiRenderer::solid(const ScreenRect& r, Color c) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0.0f) return;
    // All four corners get the same texture point, so the colour stays even wherever the quad is
    // cut.
    float u = whiteU_, v = whiteV_;
    quad(r.x, r.y, r.right(), r.top(), u, v, u, v, c);
}

void UiRenderer::filledImage(const UiElement& e, Color c) {
    const Image& img = *e.image;
    float f = img.fill == Image::Fill::None ? 1.0f : img.fillAmount();
    const ScreenRect& r = e.rect;
    switch (img.fill) {
        case Image::Fill::None: solid(r, c); return;
        // Grows from the left edge, and the vertical fill below from the bottom edge, as y points
        // up.
        case Image::Fill::Horizontal: solid({r.x, r.y, r.width * f, r.height}, c); return;
        case Image::Fill::Vertical: solid({r.x, r.y, r.width, r.height * f}, c); return;
        case Image::Fill::Radial: break;
    }
    // Radial: a pie from the top, clockwise, cut to the rectangle.
    if (f <= 0.0f || c.a <= 0.0f) return;
    float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    float rx = r.width * 0.5f, ry = r.height * 0.5f;
    auto edge = [&](float angle) {
        // The angle starts at the top and runs clockwise, hence sine for x and cosine for y.
        float dx = std::sin(angle), dy = std::cos(angle);
        // Dividing by the larger part puts the point on the border of a square, which rx and ry
        // then stretch to the rectangle. At 45 degrees this is exactly the top right corner,
        // whatever the proportions.
        float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));  // out to the rectangle's border
        return std::pair{cx + dx * k * rx, cy + dy * k * ry};
    };
    // Between the rectangle's corners its border is straight, so one triangle per side piece is exact.
    float end = 2.0f * kPi * f;
    float from = 0.0f;
    // Stops at every corner on the way. With half filled, the pieces end at 45, 135 and 180
    // degrees: three triangles. A full pie takes five, as the top side is split at its middle.
    for (float corner = 0.25f * kPi;; corner += 0.5f * kPi) {
        float to = std::min(corner, end);
        auto [x0, y0] = edge(from);
        auto [x1, y1] = edge(to);
        const float tri[3][2] = {{cx, cy}, {x0, y0}, {x1, y1}};
        triangle(tri, c);
        if (to >= end) break;
        from = to;
    }
}

const UiRenderer::CachedText& UiRenderer::glyphs(const UiElement& e) {
    const Text& t = *e.text;
    const float px = static_cast<float>(std::max(t.fontSize, 1)) * e.scale;
    // Found by the Text's address. A first-time text gets a new entry, and frame 0 forces its
    // layout.
    CachedText& c = texts_[&t];
    const ScreenRect& r = e.rect;
    // Text, size, alignment and rectangle are all compared, so an entry left by another Text at
    // the same address isn't taken for this one's. Colour is absent because the glyph quads don't
    // hold it.
    const bool same = c.frame != 0 && c.text == t.text() && c.px == px && c.alignment == t.alignment &&
                      c.rect.x == r.x && c.rect.y == r.y && c.rect.width == r.width && c.rect.height == r.height;
    // Stamped on a hit too; otherwise the clean-up at the end of build would drop layouts still in
    // use.
    c.frame = builds_;
    if (same) return c;
    c.text = t.text();
    c.px = px;
    c.rect = r;
    c.alignment = t.alignment;
    c.quads = font_->layout(t.text(), px, r, t.alignment);
    c.bounds = {};
    if (!c.quads.empty()) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const GlyphQuad& q : c.quads) {
            x0 = std::min(x0, q.x0);
            y0 = std::min(y0, q.y0);
            x1 = std::max(x1, q.x1);
            y1 = std::max(y1, q.y1);
        }
        c.bounds = {x0, y0, x1 - x0, y1 - y0};
    }
    return c;
}

void UiRenderer::text(const UiElement& e, Color c) {
    const Text& t = *e.text;
    if (t.text().empty() || !font_->loaded() || c.a <= 0.0f) return;
    for (const GlyphQuad& q : glyphs(e).quads) quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, c);
}

void UiRenderer::slider(const UiElement& e) {
    const Slider& s = *e.slider;
    const ScreenRect& r = e.rect;
    // A slider 40 high gets a track 12 high, placed 14 above its bottom edge.
    float trackH = std::max(4.0f, r.height * 0.3f);
    ScreenRect track{r.x, r.y + 0.5f * (r.height - trackH), r.width, trackH};
    // build doesn't draw the image of a slider, so its colour serves here as the darkened track.
    Color trackColor = e.image ? scaled(e.image->color, 0.45f) : Color{0.15f, 0.17f, 0.22f, 0.9f};
    trackColor.a = std::max(trackColor.a, 0.6f);
    solid(track, trackColor);
    float t = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
    solid({track.x, track.y, track.width * t, track.height}, {0.32f, 0.7f, 1.0f, 1.0f});
    float hw = std::max(8.0f, r.height * 0.5f);
    // The handle is centred on the end of the filled part, so at either end of the range half of
    // it sticks out of the rectangle.
    float hx = r.x + r.width * t;
    solid({hx - 0.5f * hw, r.y, hw, r.height}, {0.96f, 0.97f, 1.0f, 1.0f});
}

// The focus frame: a bright border just outside the control.
void UiRenderer::frame(const UiElement& e) {
    const ScreenRect& r = e.rect;
    const float w = std::max(2.0f, 4.0f * e.scale);
    const Color c{1.0f, 0.86f, 0.3f, 1.0f};
    // The top and bottom strips include the corners and the side strips leave them out, so no part
    // is drawn twice. The element's clip still applies, so a scroll area can cut the frame.
    solid({r.x - w, r.y - w, r.width + 2 * w, w}, c);
    solid({r.x - w, r.top(), r.width + 2 * w, w}, c);
    solid({r.x - w, r.y, w, r.height}, c);
    solid({r.right(), r.y, w, r.height}, c);
}

namespace {

// The colour of an element's own image this frame (its button's state applied).
Color imageColor(const UiElement& e, const UiPointer* pointer, const UiFocus* focus) {
    // Callers check that the element has an image first.
    Color c = e.image->color;
    if (e.button) {
        ButtonState state = buttonState(*e.button, pointer);
        // Focus shows as hovering only on a button in its normal state, so pressed and disabled
        // looks win.
        if (state == ButtonState::Normal && focus && focus->isFocused(e)) state = ButtonState::Hovered;
        c = buttonTint(c, state);
    }
    return c;
}

}  // namespace

void UiRenderer::build(const std::vector<UiElement>& ui, const UiPointer* pointer, const UiFocus* focus,
                       bool foldLayers) {
    // Marks this build; glyphs stamps the texts it uses with it.
    ++builds_;
    // A focused control that a panel has since covered shows no focus (the next key leaves it).
    if (focus && !focus->reachesFocus(ui)) focus = nullptr;
    const std::size_t n = ui.size();
    const ScreenRect screen{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    foldedLayer_.assign(n, 0);
    tints_.assign(n, ScreenTint{});
    folded_ = leftOut_ = 0;

    // The full-screen layers, and what those after an element do to it.
    if (foldLayers)
        for (std::size_t i = 0; i < n; ++i) {
            const UiElement& e = ui[i];
            // Sliders and partly filled images don't paint their rectangle evenly, so they can't
            // be replaced by a tint.
            if (!e.image || e.slider || e.image->fill != Image::Fill::None) continue;
            const Color c = imageColor(e, pointer, focus);
            // The clip counts as well: an image larger than the screen inside a smaller scroll
            // area isn't a full-screen layer.
            if (c.a > 0.0f && contains(intersect(e.rect, e.clip), screen)) foldedLayer_[i] = 1;
        }
    ScreenTint below;
    for (std::size_t i = n; i-- > 0;) {
        // Walking from the last element to the first, the tint is stored before this element's own
        // layer joins it. Text on a folded image is thus tinted by later layers only, not by the
        // image beneath it.
        tints_[i] = below;
        if (foldedLayer_[i]) {
            Color c = imageColor(ui[i], pointer, focus);
            below.addLayerBelow({c.r, c.g, c.b, std::min(c.a, 1.0f)});
            ++folded_;
        }
    }
    // By now it holds all folded layers, which is what they do to the view behind the whole
    // interface.
    viewTint_ = below;

    // Every element's quads, with where they start and what they cover.
    ranges_.clear();
    vertices_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const UiElement& e = ui[i];
        const std::size_t begin = vertices_.size();
        // quad and triangle read both of these, so they must be set before anything of this
        // element is appended.
        clip_ = e.clip;
        tint_ = tints_[i];
        if (!isEmpty(e.clip)) {
            if (e.slider) {
                slider(e);
            } else if (e.image && !foldedLayer_[i]) {
                filledImage(e, imageColor(e, pointer, focus));
            }
            if (e.text) text(e, e.text->color);
            if (focus && focus->isFocused(e)) frame(e);
        }
        ScreenRect bounds;
        if (vertices_.size() > begin) {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            // The first two floats of a vertex are its position. The vertices are already cut, so
            // the bounds cover just what shows.
            for (std::size_t k = begin; k < vertices_.size(); k += kFloatsPerVertex) {
                x0 = std::min(x0, vertices_[k]);
                x1 = std::max(x1, vertices_[k]);
                y0 = std::min(y0, vertices_[k + 1]);
                y1 = std::max(y1, vertices_[k + 1]);
            }
            bounds = {x0, y0, x1 - x0, y1 - y0};
        } else if ((e.image && !foldedLayer_[i]) || e.text || e.slider) {
            ++leftOut_;  // fully transparent, or nothing of it inside its clip
        }
        // Added for elements without vertices too, so that ranges_[i] belongs to ui[i].
        ranges_.push_back({begin, vertices_.size(), bounds});
    }

    // What an opaque image drawn later covers whole is left out.
    covers_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const UiElement& e = ui[i];
        // Judged by the final colour: a disabled button's image is see-through and hides nothing,
        // even if its own colour is opaque.
        if (e.image && !e.slider && e.image->fill == Image::Fill::None && imageColor(e, pointer, focus).a >= 1.0f)
            covers_.push_back({intersect(e.rect, e.clip), i});
    }
    kept_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Range& r = ranges_[i];
        if (r.begin == r.end) continue;
        bool hidden = false;
        // covers_ is in drawing order, so going backwards can stop at the first cover not drawn
        // later. Strictly later, or an opaque image would hide itself and the text on it.
        for (auto it = covers_.rbegin(); it != covers_.rend() && it->index > i; ++it)
            if (contains(it->rect, r.bounds)) {
                hidden = true;
                break;
            }
        if (hidden) {
            ++leftOut_;
            continue;
        }
        kept_.insert(kept_.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(r.begin),
                     vertices_.begin() + static_cast<std::ptrdiff_t>(r.end));
    }
    // The survivors become the list to draw, and the old buffer keeps its memory for the next
    // build.
    std::swap(vertices_, kept_);

    // Forget the layouts of texts no longer shown.
    if (texts_.size() > 2 * n + 16) std::erase_if(texts_, [&](const auto& t) { return t.second.frame != builds_; });
}

ScreenTint UiRenderer::prepare(const std::vector<UiElement>& ui, const UiPointer* pointer, int width, int height,
                               const UiFocus* focus) {
    // Set first, because build compares layers with this screen size.
    width_ = width;
    height_ = height;
    if (!program_) return {};
    // Folded layers are not among the quads, so the caller has to apply the returned tint to the
    // view or they would be missing.
    build(ui, pointer, focus, true);
    return viewTint_;
}

void UiRenderer::draw(const std::vector<UiElement>& ui, const UiPointer* pointer, int width, int height,
                      const UiFocus* focus) {
    width_ = width;
    height_ = height;
    if (!program_) return;
    // Nothing is folded here, so full-screen layers are drawn as ordinary quads.
    build(ui, pointer, focus, false);
    draw();
}

void UiRenderer::draw() {
    drawCalls_ = 0;
    if (!program_ || vertices_.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // Order alone decides what is on top, so the depth test would only get in the way.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque target leaves it opaque: 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screen_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(sampler_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The buffer is filled again only when the frame's quads differ from the last ones.
    if (!uploadedOnce_ || vertices_ != uploaded_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_DYNAMIC_DRAW);
        // A copy, since build rewrites vertices_ and the next draw needs something to compare
        // with.
        uploaded_ = vertices_;
        uploadedOnce_ = true;
        ++uploads_;
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    drawCalls_ = 1;
    glBindVertexArray(0);
    // Only blending and the vertex array are put back. Depth test, culling and scissor stay off,
    // so whoever draws next has to enable what it needs.
    glDisable(GL_BLEND);
}

}  // namespace mb
