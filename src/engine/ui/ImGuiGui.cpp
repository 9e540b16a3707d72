/*
 * Draws the game's labels, textures and buttons through one full-screen Dear ImGui window, and
 * feeds that window from SDL events. A pass runs from beginPass() to endPass(); the first drawing
 * call in between starts the ImGui frame through startFrame(), and later calls add to the same
 * draw list. Drawing overrides first call their Gui base method, so the call goes through there
 * even when nothing is drawn. handleEvent() gathers pointer state between frames, and startFrame()
 * hands it over. The window pointer doubles as the "started" flag: while it is null, the ImGui
 * context must not be touched.
 */
#include "engine/ui/ImGuiGui.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace mb {

namespace {

// The font is rasterised at these sizes; a label uses the nearest one at or above its size.
constexpr float kFontSizes[5] = {14.0f, 20.0f, 28.0f, 40.0f, 56.0f};

// Dear ImGui clamps each channel to 0..1 before packing it into 8 bits, so brighter colours
// saturate and do not wrap.
ImU32 toImColor(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// A steady colour per texture name, for textures without an image.
ImU32 colorForName(const std::string& name) {
    // FNV-1a over the bytes of the name, wrapping at 32 bits. Unlike std::hash it gives the same
    // value on every platform, so a texture keeps its colour between runs.
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    float r, g, b;
    // Only the hue depends on the hash: a remainder of 90 gives 90 / 360 = 0.25. Saturation and
    // brightness are fixed, and two names may share a hue.
    ImGui::ColorConvertHSVtoRGB(static_cast<float>(h % 360u) / 360.0f, 0.45f, 0.85f, r, g, b);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(r, g, b, 0.9f));
}

// These four tests leave out left and upper anchors, because drawText() starts from the left and
// top edges and only shifts for the others.
bool horizontalCenter(TextAnchor a) {
    return a == TextAnchor::UpperCenter || a == TextAnchor::MiddleCenter || a == TextAnchor::LowerCenter;
}
bool horizontalRight(TextAnchor a) {
    return a == TextAnchor::UpperRight || a == TextAnchor::MiddleRight || a == TextAnchor::LowerRight;
}
bool verticalMiddle(TextAnchor a) {
    return a == TextAnchor::MiddleLeft || a == TextAnchor::MiddleCenter || a == TextAnchor::MiddleRight;
}
bool verticalLower(TextAnchor a) {
    return a == TextAnchor::LowerLeft || a == TextAnchor::LowerCenter || a == TextAnchor::LowerRight;
}

// Length of the UTF-8 sequence starting at p.
int utf8Length(const char* p) {
    // The leading bits give the length: 0xE2 shifted right by 4 is 0xE, so three bytes. A stray
    // continuation byte or an invalid lead counts as one, so a caller stepping by this result
    // always moves forward.
    auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xe) return 3;
    if ((c >> 3) == 0x1e) return 4;
    return 1;
}

}  // namespace

ImGuiGui::ImGuiGui(World& world) : world_(world), overlay_(world) {}

ImGuiGui::~ImGuiGui() { shutdown(); }

bool ImGuiGui::init(SDL_Window* window, void* glContext, std::string& error, const std::string& fontPath) {
    // A second init() starts over, since creating another context on top of a running one would
    // leave the first behind.
    shutdown();
    if (!window) {
        error = "no window";
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the GUI is saved between runs
    // Keeps the SDL backend from changing the system cursor, which setCursorLocked() controls
    // through SDL.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();

    // The file is probed first because AddFontFromFileTTF asserts when it cannot open one. A file
    // that opens but yields no font still falls back to the built-in font below, size by size, so
    // the slots stay in step with kFontSizes.
    bool haveFont = static_cast<bool>(std::ifstream(fontPath, std::ios::binary));
    for (std::size_t i = 0; i < std::size(kFontSizes); ++i) {
        fonts_[i] = haveFont ? io.Fonts->AddFontFromFileTTF(fontPath.c_str(), kFontSizes[i]) : nullptr;
        if (!fonts_[i]) {
            ImFontConfig config;
            config.SizePixels = kFontSizes[i];
            fonts_[i] = io.Fonts->AddFontDefault(&config);
        }
    }
    if (!haveFont) world_.log().warning("gui: font " + fontPath + " not found; using the built-in font");
    // Must follow the loop, as fontFor() reads the slots filled there. The default size of 16
    // selects the 20 pixel font.
    io.FontDefault = fontFor(static_cast<float>(kDefaultFontSize));

    // From here on a failure undoes the finished steps in reverse order.
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        error = "Dear ImGui could not start on the SDL window";
        ImGui::DestroyContext();
        return false;
    }
    if (!renderer_.init(error)) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    // Set last, so that after a failed start the other methods still see no window and keep to the
    // base class.
    window_ = window;
    world_.setGui(*this);
    return true;
}

void ImGuiGui::shutdown() {
    if (!window_) return;
    if (inPass_) {
        ImGui::EndFrame();
        inPass_ = false;
    }
    passOpen_ = false;
    // The renderer and the backend go before the context they belong to. The context also owns the
    // fonts, which is why the pointers to them are cleared afterwards.
    renderer_.shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    std::fill(std::begin(fonts_), std::end(fonts_), nullptr);
    if (cursorLocked()) SDL_SetRelativeMouseMode(SDL_FALSE);
    window_ = nullptr;
}

void ImGuiGui::handleEvent(const SDL_Event& event) {
    if (!window_) return;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Maps to Dear ImGui's order (left 0, right 1, middle 2), which differs from SDL's. Other
    // buttons give -1 and are ignored, as the arrays hold three entries.
    auto buttonIndex = [](Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            mouseX_ = static_cast<float>(event.motion.x);
            mouseY_ = static_cast<float>(event.motion.y);
            mouseInside_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int i = buttonIndex(event.button.button);
            if (i < 0) break;
            mouseX_ = static_cast<float>(event.button.x);
            mouseY_ = static_cast<float>(event.button.y);
            mouseInside_ = true;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            mouseDown_[i] = down;
            // Stays set through the release, until a frame takes it or endPass() drops it. With a
            // press and release between two frames, mouseDown_ is false again but the next frame
            // still reports the button down, and the one after reports it up, which completes the
            // click.
            if (down) mousePressed_[i] = true;
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) mouseInside_ = false;
            // The release may go to another window once focus is lost, and a button would then
            // seem held for good.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
            break;
        default: break;
    }
}

ImFont* ImGuiGui::fontFor(float size) const {
    // Relies on the sizes being in ascending order. Size 16 gets the 20 pixel font, drawn at 0.8,
    // so glyphs shrink instead of blurring; above 56 the largest font has to be stretched.
    for (std::size_t i = 0; i < std::size(kFontSizes); ++i)
        if (kFontSizes[i] >= size) return fonts_[i];
    return fonts_[std::size(kFontSizes) - 1];
}

int ImGuiGui::screenWidth() const {
    if (!window_) return Gui::screenWidth();
    int w = 0, h = 0;
    // Window units rather than framebuffer pixels, the same units as SDL's mouse positions, so
    // rectangles laid out from this size line up with the pointer.
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int ImGuiGui::screenHeight() const {
    if (!window_) return Gui::screenHeight();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void ImGuiGui::setCursorLocked(bool locked) {
    Gui::setCursorLocked(locked);
    if (window_) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void ImGuiGui::beginPass() {
    Gui::beginPass();
    passOpen_ = window_ != nullptr;
}

bool ImGuiGui::startFrame() {
    if (inPass_) return true;
    if (!window_ || !passOpen_) return false;
    // Has to come before NewFrame(), which needs a built atlas.
    renderer_.ensureFontTexture();
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // Written after the backend's own NewFrame so that these values win. -FLT_MAX is Dear ImGui's
    // mark for no mouse, so nothing is hovered while the pointer is outside.
    io.MousePos = mouseInside_ ? ImVec2(mouseX_, mouseY_) : ImVec2(-FLT_MAX, -FLT_MAX);
    for (int i = 0; i < 3; ++i) {
        io.MouseDown[i] = mouseDown_[i] || mousePressed_[i];
        mousePressed_[i] = false;
    }
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Without padding and border the window's content starts at 0, 0 and a GuiRect can be used
    // directly as screen coordinates. Begin() reads both values, so they can be popped right after
    // it.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##gui", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(2);
    inPass_ = true;
    return true;
}

void ImGuiGui::endPass() {
    Gui::endPass();
    if (!window_ || !passOpen_) return;
    overlay_.update();
    // Opens a frame for the overlay or touch controls even if the game drew nothing. It must run
    // before passOpen_ is cleared, because startFrame() refuses outside a pass.
    if (overlay_.visible() || world_.service<Input>().touchControlsShown()) startFrame();
    passOpen_ = false;
    if (!inPass_) {
        // No ImGui frame this time: what the window's events left for the next one is dropped, so
        // that it does not pile up (typed characters, the wheel) or come late (a click).
        ImGuiIO& io = ImGui::GetIO();
        io.InputQueueCharacters.resize(0);
        io.MouseWheel = io.MouseWheelH = 0.0f;
        std::fill(std::begin(mousePressed_), std::end(mousePressed_), false);
        return;
    }
    // Closes the window opened in startFrame(); the touch controls and the overlay are drawn
    // outside it, but before Render() ends the frame.
    ImGui::End();
    inPass_ = false;
    drawTouchControls();
    overlay_.draw();
    ImGui::Render();
    renderer_.render(ImGui::GetDrawData());
}

void ImGuiGui::drawText(const GuiRect& r, const std::string& text, const GuiStyle& style, bool wrap) {
    float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : kDefaultFontSize);
    ImFont* font = fontFor(size);
    float scale = size / font->FontSize;
    // Lines: the text's own line breaks, then word wrap at the rectangle's width.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = text.c_str();
    const char* end = s + text.size();
    while (true) {
        // Splits at line breaks by pointer, without copying, so the pairs stay valid only while
        // text lives. An empty text or a trailing break gives an empty line that still takes up
        // height.
        const char* lineEnd = static_cast<const char*>(std::memchr(s, '\n', static_cast<std::size_t>(end - s)));
        if (!lineEnd) lineEnd = end;
        const char* p = s;
        if (p == lineEnd) lines.emplace_back(p, p);
        while (p < lineEnd) {
            const char* brk = wrap && r.width > 0 ? font->CalcWordWrapPositionA(scale, p, lineEnd, r.width) : lineEnd;
            // When not even one character fits the width, the wrap position can be the start
            // itself. Taking one whole UTF-8 character keeps the loop moving, and the min stops a
            // truncated sequence from running past the line.
            if (brk <= p) brk = std::min(lineEnd, p + utf8Length(p));
            lines.emplace_back(p, brk);
            p = brk;
            while (p < lineEnd && *p == ' ') ++p;
        }
        if (lineEnd == end) break;
        s = lineEnd + 1;
    }
    float total = size * static_cast<float>(lines.size());
    float y = r.y;
    // Three lines at size 20 make a total of 60; in a rectangle 100 high they start 20 down for
    // middle and 40 down for lower. Text taller than the rectangle gives a negative shift and
    // spills over, as nothing clips it here.
    if (verticalMiddle(style.alignment)) y += (r.height - total) * 0.5f;
    if (verticalLower(style.alignment)) y += r.height - total;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImU32 color = toImColor(style.textColor);
    for (const auto& [a, b] : lines) {
        float width = font->CalcTextSizeA(size, 1e9f, 0.0f, a, b).x;
        float x = r.x;
        if (horizontalCenter(style.alignment)) x += (r.width - width) * 0.5f;
        if (horizontalRight(style.alignment)) x += r.width - width;
        // Whole pixels keep the glyphs sharp when centring gives a fraction.
        dl->AddText(font, size, ImVec2(std::floor(x), std::floor(y)), color, a, b);
        y += size;
    }
}

void ImGuiGui::label(const GuiRect& r, const std::string& text, const GuiStyle& style) {
    Gui::label(r, text, style);
    if (startFrame()) drawText(r, text, style, true);
}

void ImGuiGui::texture(const GuiRect& r, const Texture* t) {
    Gui::texture(r, t);
    if (!t || !startFrame()) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    // An id of 0, or no resolver, leads to the flat colour. Otherwise the GL texture name itself
    // travels as the ImTextureID.
    unsigned id = resolver_ ? resolver_(*t) : 0u;
    if (id) dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)), a, b);
    else dl->AddRectFilled(a, b, colorForName(t->name()));
}

bool ImGuiGui::button(const GuiRect& r, const std::string& text) {
    bool clicked = Gui::button(r, text);
    // InvisibleButton does not accept an empty size. A click already reported by the base class is
    // still returned when nothing can be drawn.
    if (r.width <= 0 || r.height <= 0 || !startFrame()) return clicked;
    // Text and rounded position together form the ID, so two buttons with the same text stay
    // apart. A button that moves gets a new ID and loses a press in progress.
    ImGui::PushID(text.c_str());
    ImGui::PushID(static_cast<int>(std::lround(r.x)));
    ImGui::PushID(static_cast<int>(std::lround(r.y)));
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    // InvisibleButton stands first in the condition so that it runs even when clicked is already
    // true. The hover and active queries refer to the last item, so they must follow directly.
    clicked = ImGui::InvisibleButton("button", ImVec2(r.width, r.height)) || clicked;
    bool hovered = ImGui::IsItemHovered(), held = ImGui::IsItemActive();
    ImGui::PopID();
    ImGui::PopID();
    ImGui::PopID();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImU32 fill = held ? IM_COL32(40, 48, 64, 240) : hovered ? IM_COL32(78, 92, 120, 235) : IM_COL32(58, 68, 90, 220);
    ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    dl->AddRectFilled(a, b, fill, 5.0f);
    dl->AddRect(a, b, IM_COL32(200, 210, 230, 160), 5.0f);
    drawText(r, text, skin().button, false);
    return clicked;
}

void ImGuiGui::drawTouchControls() {
    const Input& input = world_.service<Input>();
    if (!input.touchControlsShown()) return;
    const InputMap& map = input.map();
    const auto& views = input.touchViews();
    ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    ImFont* font = fontFor(20.0f);
    // Controls and views are paired by index, and the shorter list ends the loop.
    for (std::size_t i = 0; i < map.touch.size() && i < views.size(); ++i) {
        const TouchControl& c = map.touch[i];
        const Input::TouchView& v = views[i];
        // Layout values are fractions of the screen: x 0.5 and width 0.1 on a 1280 wide display
        // span 640 to 768.
        ImVec2 a(c.x * screen.x, c.y * screen.y), b((c.x + c.width) * screen.x, (c.y + c.height) * screen.y);
        if (c.kind == TouchControl::Kind::Button) {
            ImVec2 mid((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
            float radius = std::min(b.x - a.x, b.y - a.y) * 0.45f;
            dl->AddCircleFilled(mid, radius, v.held ? IM_COL32(255, 255, 255, 110) : IM_COL32(255, 255, 255, 50));
            dl->AddCircle(mid, radius, IM_COL32(255, 255, 255, 140), 0, 2.0f);
            ImVec2 extent = font->CalcTextSizeA(20.0f, 1e9f, 0.0f, c.label.c_str());
            dl->AddText(font, 20.0f, ImVec2(mid.x - extent.x * 0.5f, mid.y - extent.y * 0.5f),
                        IM_COL32(255, 255, 255, 220), c.label.c_str());
        } else if (c.kind == TouchControl::Kind::Stick) {
            // Taken from the height alone, so the stick stays round and does not grow with a wider
            // screen.
            float radius = c.radius * screen.y;
            ImVec2 origin = v.held ? ImVec2(v.originX * screen.x, v.originY * screen.y)
                                   : ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
            ImVec2 knob = v.held ? ImVec2(v.fingerX * screen.x, v.fingerY * screen.y) : origin;
            float dx = knob.x - origin.x, dy = knob.y - origin.y, d = std::sqrt(dx * dx + dy * dy);
            // Pulls the knob back onto the rim while keeping its direction: with radius 90 and a
            // finger 120, 160 away, d is 200 and the knob sits at 54, 72.
            if (d > radius && d > 0.0f) knob = ImVec2(origin.x + dx * radius / d, origin.y + dy * radius / d);
            dl->AddCircle(origin, radius, IM_COL32(255, 255, 255, 120), 0, 2.0f);
            dl->AddCircleFilled(knob, radius * 0.4f, IM_COL32(255, 255, 255, v.held ? 140 : 70));
        }
    }
}

}  // namespace mb
