#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Gl.h"

namespace mb {

namespace {

struct ContextKind {
    int profile, major, minor;
    const char* name;
};

double millisecondsSince(Uint64 counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Whether a good part of the rectangle (its title bar at the least) is on one of the displays, so
// that a window placed where a screen no longer is comes up centred instead.
bool onSomeDisplay(int x, int y, int width, int height) {
    SDL_Rect wanted{x, y, width, std::min(height, 48)};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds, inside;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_IntersectRect(&wanted, &bounds, &inside) &&
            inside.w >= std::min(width, 100) && inside.h >= std::min(height, 24))
            return true;
    }
    return false;
}

// The usable area of the display the window opens on: the one under its top left when that is on
// a display, else the first (where a centred window goes); 0 by 0 when SDL can't tell.
SDL_Rect displayArea(const WindowOptions& o) {
    int display = 0;
    if (o.x && o.y) {
        const SDL_Point corner{*o.x, *o.y};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) display = i;
        }
    }
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &area) != 0) area = SDL_Rect{0, 0, 0, 0};
    return area;
}

// Tries one kind of context; on success the window and context are set. Adds the time each took.
bool tryOpen(const WindowOptions& o, const ContextKind& kind, SDL_Window*& window, SDL_GLContext& context,
             std::string& error, double& windowMs, double& contextMs) {
    Uint64 begin = SDL_GetPerformanceCounter();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (o.x && o.y && onSomeDisplay(*o.x, *o.y, o.width, o.height)) {
        x = *o.x;
        y = *o.y;
    }
    window = SDL_CreateWindow(o.title.c_str(), x, y, o.width, o.height, flags);
    windowMs += millisecondsSince(begin);
    begin = SDL_GetPerformanceCounter();
    if (!window) {
        error += std::string(kind.name) + ": window: " + SDL_GetError() + "; ";
        return false;
    }
    context = SDL_GL_CreateContext(window);
    contextMs += millisecondsSince(begin);
    if (!context) {
        error += std::string(kind.name) + ": context: " + SDL_GetError() + "; ";
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& asked, std::string& error) {
    const Uint64 begin = SDL_GetPerformanceCounter();
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // A kept size no larger than the display: one from a larger screen (or written by hand)
    // would otherwise cost its whole framebuffer.
    WindowOptions o = asked;
    if (o.fitToDisplay) {
        const SDL_Rect area = displayArea(o);
        const WindowPlacement fitted = fitToArea(WindowPlacement{0, 0, o.width, o.height, false}, area.w, area.h);
        o.width = fitted.width;
        o.height = fitted.height;
    }
    const ContextKind kinds[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
                                 {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"}};
    std::unique_ptr<Window> w(new Window());
    w->windowMs_ = millisecondsSince(begin);  // the video subsystem
    SDL_GLContext context = nullptr;
    std::string tried;
    for (const ContextKind& k : kinds) {
        if (tryOpen(o, k, w->window_, context, tried, w->windowMs_, w->contextMs_)) {
            w->desktopGl_ = k.profile != SDL_GL_CONTEXT_PROFILE_ES;
            break;
        }
    }
    if (!w->window_) {
        error = "no OpenGL context: " + tried;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = context;
    w->fullscreen_ = o.fullscreen;
    w->normal_ = WindowPlacement{0, 0, o.width, o.height, false};
    if (!o.fullscreen) SDL_GetWindowPosition(w->window_, &w->normal_.x, &w->normal_.y);
    // One more hold on the GL library than the windows take (see the destructor).
    static bool heldGl = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)heldGl;
    gl::setDesktopContext(w->desktopGl_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    w->description_ = str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
    return w;
}

// The video subsystem and the GL library stay loaded until the process ends: a window opened again
// later finds them ready, and a GL driver unloaded before the end would take the roots of what it
// still holds with it, which the leak checker of the sanitizer builds then reports as leaks.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

WindowPlacement Window::placement() const {
    WindowPlacement p = normal_;
    p.fullscreen = fullscreen_;
    return p;
}

bool Window::handleEvent(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && !fullscreen_ &&
        !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
        if (e.window.event == SDL_WINDOWEVENT_MOVED) {
            normal_.x = e.window.data1;
            normal_.y = e.window.data2;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            SDL_GetWindowSize(window_, &normal_.width, &normal_.height);
        }
        return false;
    }
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    SDL_Keycode k = e.key.keysym.sym;
    bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
    if (k == SDLK_F11 || altEnter) {
        toggleFullscreen();
        return true;
    }
    return false;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace mb
