#pragma once
// The immediate-mode GUI of the windowed game, drawn with Dear ImGui on top of the frame:
// labels (alignment, font size, word wrap inside the rectangle), textures, buttons, the screen
// size and the cursor lock. A world service; init() makes it the world's GUI.
//
//   auto& gui = world.service<ImGuiGui>();
//   gui.init(window, glContext, error);   // GL ES 3 context current
//   ... every SDL event: gui.handleEvent(event);
//   ... the world's GUI pass calls beginPass()/endPass(): endPass() draws the developer overlay
//       and the touch controls and renders everything into the current framebuffer;
//   gui.shutdown();                       // before the GL context goes
//
// A pass in which nothing is drawn with Dear ImGui (no label, texture or button, no overlay, no
// touch controls) starts no ImGui frame at all, and the font atlas is only baked for the first
// frame that does: a game whose GUI passes draw nothing never bakes it.
//
// Every call is also recorded as in the headless GUI, and clicks asked for by tests and
// scenarios still count. Without init() (or when it failed) it is the headless GUI.

#include <functional>
#include <string>

#include "engine/ui/DevOverlay.h"
#include "engine/ui/ImGuiGles3.h"
#include "platform/Gui.h"

struct SDL_Window;
union SDL_Event;
struct ImFont;

namespace mb {

class World;

class ImGuiGui : public Gui {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kDefaultFontSize = 16;

    explicit ImGuiGui(World& world);
    ~ImGuiGui() override;
    ImGuiGui(const ImGuiGui&) = delete;
    ImGuiGui& operator=(const ImGuiGui&) = delete;

    bool init(SDL_Window* window, void* glContext, std::string& error,
              const std::string& fontPath = kDefaultFont);
    void shutdown();
    bool active() const { return window_ != nullptr; }
    void handleEvent(const SDL_Event& event);

    // GL textures for GUI textures, by name (0: none, drawn as a flat colour). Rows top first.
    void setTextureResolver(std::function<unsigned(const Texture&)> resolver) { resolver_ = std::move(resolver); }

    DevOverlay& overlay() { return overlay_; }

    void label(const GuiRect& r, const std::string& text, const GuiStyle& style) override;
    using Gui::label;
    void texture(const GuiRect& r, const Texture* texture) override;
    bool button(const GuiRect& r, const std::string& text) override;
    int screenWidth() const override;
    int screenHeight() const override;
    void setCursorLocked(bool locked) override;
    void beginPass() override;
    void endPass() override;
    // Inside a pass: starts the pass's ImGui frame if it has none yet (the first one bakes the font
    // atlas), for drawing with ImGui directly. False when there is no window or no pass.
    bool startFrame();
    // Whether an ImGui frame has ever needed the font atlas (and so baked it).
    bool fontAtlasBaked() const { return renderer_.fontTextureMade(); }

private:
    ImFont* fontFor(float size) const;
    void drawText(const GuiRect& r, const std::string& text, const GuiStyle& style, bool wrap);
    void drawTouchControls();

    World& world_;
    SDL_Window* window_ = nullptr;
    ImGuiGles3 renderer_;
    DevOverlay overlay_;
    std::function<unsigned(const Texture&)> resolver_;
    ImFont* fonts_[5] = {};
    bool passOpen_ = false;  // between beginPass() and endPass()
    bool inPass_ = false;    // and the pass's ImGui frame has started
    // The pointer as SDL's events tell it (touches included, as SDL's made-up mouse events),
    // given to Dear ImGui every frame whether or not the window has the input focus.
    float mouseX_ = 0, mouseY_ = 0;
    bool mouseInside_ = false;
    bool mouseDown_[3] = {};
    bool mousePressed_[3] = {};  // went down since the last frame: a click shorter than a frame
};

}  // namespace mb
