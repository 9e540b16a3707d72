#pragma once
// The game's window: SDL2, resizable, high-DPI aware, with an OpenGL ES 3.0 context (desktop GL 3.3
// core only when ES can't be had). F11 and Alt+Enter toggle fullscreen.

#include <memory>
#include <optional>
#include <string>

#include "engine/window/WindowPlacement.h"

union SDL_Event;
struct SDL_Window;

namespace mb {

struct WindowOptions {
    std::string title = "Morphbot";
    int width = 1280;   // in screen points
    int height = 720;
    std::optional<int> x, y;  // the top left; centred when not given or off every display
    bool fullscreen = false;
    bool vsync = true;
    // The size was kept from an earlier run: cut it to the usable area of the display it opens on.
    bool fitToDisplay = false;
};

class Window {
public:
    // Opens the window and makes its context current; null with the reason when that fails.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    // The size in pixels of what GL draws into, and in screen points (mouse positions).
    int drawableWidth() const;
    int drawableHeight() const;
    int width() const;
    int height() const;
    bool desktopGl() const { return desktopGl_; }
    // "OpenGL ES 3.0 Mesa ... (llvmpipe ...)".
    const std::string& description() const { return description_; }
    // How long opening took, in milliseconds: the window (with the video subsystem), then its context.
    double windowMilliseconds() const { return windowMs_; }
    double contextMilliseconds() const { return contextMs_; }

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }

    // Where the window is, with its own size also while it is fullscreen (to keep for next time).
    WindowPlacement placement() const;

    // The window's own keys (F11, Alt+Enter); true when the event was one of them. Moves and
    // resizes are followed for placement().
    bool handleEvent(const SDL_Event& e);
    void swap();

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool desktopGl_ = false;
    bool fullscreen_ = false;
    WindowPlacement normal_;  // the last position and size out of fullscreen and not maximised
    std::string description_;
    double windowMs_ = 0.0, contextMs_ = 0.0;
};

}  // namespace mb
