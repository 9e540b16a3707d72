// The game in a window: the SDL window with its GL ES 3 context, the 3D renderer, the retained UI,
// Dear ImGui for the onGUI passes and the developer overlay, input and sound, and the frame loop.
//
// Per frame: SDL events (the window's own keys, ImGui, the UI pointer, then the input map), one
// world frame of the real time step (a fixed 1/60 s when the run counts frames or seconds, so that
// the same command gives the same picture), whose Render phase draws the cameras and the UI, whose
// GUI pass draws ImGui on top, and whose Present phase takes the screenshot and shows the frame.
#include "app/RunWindowed.h"

#include "app/Demo.h"
#include "app/ReplayCommand.h"
#include "app/ReplayControls.h"
#include "app/Replayer.h"
#include "app/RunRecording.h"
#include "app/GuiTap.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "data/SceneLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/ControllerMappings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerCapture.h"
#include "engine/physics/BulletPhysics.h"
#include "engine/prefs/PreferencePath.h"
#include "engine/render/Gl.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/system/LogFile.h"
#include "engine/system/UserFolders.h"
#include "engine/ui/Font.h"
#include "engine/ui/ImGuiGui.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRenderer.h"
#include "engine/window/DriverShaderCache.h"
#include "engine/window/SdlDesktop.h"
#include "engine/window/FocusPause.h"
#include "engine/window/Window.h"
#include "level/StoredKeys.h"
#include "platform/Button.h"
#include "platform/InputUi.h"
#include "play/FollowCamera.h"

namespace mb {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUiFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kReplayEndShown = 2.0;  // seconds the end of a replay stays in the window
constexpr float kDemoLevelSeconds = 20.0f;  // the window's demo shows this much of each level

double millisecondsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The pointer on the retained UI, in drawable pixels from the bottom left.
class PointerBridge {
public:
    PointerBridge(World& world, Window& window, UiPointer& pointer) : world_(world), window_(window), pointer_(pointer) {}

    // True when the UI took the event (the game's input map should not see it).
    bool handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
                pointer_.move(layout(), px(static_cast<float>(e.motion.x)), py(static_cast<float>(e.motion.y)));
                return pointer_.capturing();
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
                pointer_.press(layout(), px(static_cast<float>(e.button.x)), py(static_cast<float>(e.button.y)));
                return pointer_.overUi();
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
                bool took = pointer_.capturing();
                pointer_.release(layout(), px(static_cast<float>(e.button.x)), py(static_cast<float>(e.button.y)));
                return took;
            }
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                auto ui = layout();
                float x = px(static_cast<float>(mx)), y = py(static_cast<float>(my));
                if (!hitTest(ui, x, y).scrollArea) return false;
                pointer_.wheel(ui, x, y, static_cast<float>(e.wheel.y));
                return true;
            }
            case SDL_FINGERDOWN:
                if (fingerDown_) return false;
                pointer_.press(layout(), fx(e.tfinger.x), fy(e.tfinger.y));
                if (!pointer_.overUi()) return false;
                finger_ = e.tfinger.fingerId;
                fingerDown_ = true;
                return true;
            case SDL_FINGERMOTION:
                if (!fingerDown_ || finger_ != e.tfinger.fingerId) return false;
                pointer_.move(layout(), fx(e.tfinger.x), fy(e.tfinger.y));
                return true;
            case SDL_FINGERUP:
                if (!fingerDown_ || finger_ != e.tfinger.fingerId) return false;
                pointer_.release(layout(), fx(e.tfinger.x), fy(e.tfinger.y));
                pointer_.move(layout(), -1.0f, -1.0f);  // a lifted finger hovers over nothing
                fingerDown_ = false;
                return true;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_LEAVE) {
                    if (!fingerDown_) pointer_.cancel();
                }
                return false;
            default: return false;
        }
    }

private:
    std::vector<UiElement> layout() {
        return layoutUi(world_, static_cast<float>(window_.drawableWidth()), static_cast<float>(window_.drawableHeight()));
    }
    float px(float x) const { return x * static_cast<float>(window_.drawableWidth()) / std::max(window_.width(), 1); }
    float py(float y) const {
        float h = static_cast<float>(std::max(window_.height(), 1));
        return (h - y) * static_cast<float>(window_.drawableHeight()) / h;
    }
    float fx(float x) const { return x * static_cast<float>(window_.drawableWidth()); }
    float fy(float y) const { return (1.0f - y) * static_cast<float>(window_.drawableHeight()); }

    World& world_;
    Window& window_;
    UiPointer& pointer_;
    bool fingerDown_ = false;  // a finger on the UI, which one
    SDL_FingerID finger_ = 0;
};

// The replay's line at the bottom of the window, on a dark strip.
void drawReplayLine(Gui& gui, const std::string& line) {
    const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
    if (ImGui::GetCurrentContext())
        ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, h - 40), ImVec2(w, h), IM_COL32(8, 10, 16, 235));
    gui.label(GuiRect{12, h - 38, w - 24, 36}, line, GuiStyle{TextAnchor::MiddleLeft, 18, {1, 1, 1, 1}});
}

// The viewer's keys of a replay.
std::optional<ReplayKey> replayKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN) return std::nullopt;
    switch (e.key.keysym.sym) {
        case SDLK_SPACE: return e.key.repeat ? std::nullopt : std::optional(ReplayKey::Pause);
        case SDLK_PERIOD: return ReplayKey::Step;
        case SDLK_RIGHTBRACKET: return e.key.repeat ? std::nullopt : std::optional(ReplayKey::Faster);
        case SDLK_LEFTBRACKET: return e.key.repeat ? std::nullopt : std::optional(ReplayKey::Slower);
        case SDLK_ESCAPE: return ReplayKey::End;
        default: return std::nullopt;
    }
}

// A press of the player's: a key, a mouse button, a finger, a pad button. It ends the demo.
bool playerPress(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN: return e.key.repeat == 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_JOYBUTTONDOWN: return true;
        default: return false;
    }
}

// Presses the button of the scene object with that id, as a click would.
bool press(Game& game, const std::string& id, std::ostream& err) {
    GameObject* object = game.objectIds()(id);
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) {
        err << "morphbot: --press " << id << ": the scene has no button with that id\n";
        return false;
    }
    if (!pressButton(*button)) {
        err << "morphbot: --press " << id << ": the button is not shown or not pressable\n";
        return false;
    }
    return true;
}

}  // namespace

// The video subsystem stays up for the window that follows (see Window.cpp for why it is never
// shut down).
bool windowAvailable(std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no display: ") + SDL_GetError();
        return false;
    }
    return true;
}

int runWindowed(const WindowedRun& request, std::ostream& out, std::ostream& err) {
    const Clock::time_point started = Clock::now();
    const WindowedRun& run = request;
    const bool counted = run.frames || run.seconds;
    // A replay is read and checked before the window opens: a file that can't be played is status 2.
    const bool replaying = run.replay.has_value();
    ReplayReader reader;
    if (replaying) {
        std::string why;
        if (!openReplayFile(*run.replay, reader, why)) {
            err << "morphbot: can't play the replay \"" << *run.replay << "\": " << why << "\n";
            return 2;
        }
    }
    // With --verbose, a line per phase of the start-up: how long it took, and when it ended.
    Clock::time_point phaseStart = started;
    auto phase = [&](const std::string& name, double ms, const std::string& note = {}) {
        if (run.verbose)
            out << "start-up: " << name << " " << ms << " ms (at " << millisecondsSince(started) << " ms)"
                << (note.empty() ? "" : ", " + note) << "\n";
        phaseStart = Clock::now();
    };
    auto phaseDone = [&](const std::string& name, const std::string& note = {}) {
        phase(name, millisecondsSince(phaseStart), note);
    };

    // A run for play keeps its log in the state folder too, and its window's place; a counted run
    // (screenshots, measurements) touches neither.
    const std::optional<std::filesystem::path> stateFolder =
        counted ? std::nullopt : userFolder(UserFolder::State, processEnv);
    LogFile logFile;
    std::string logError;
    if (stateFolder && !logFile.open(*stateFolder / "logs", logError)) err << "morphbot: " << logError << "\n";

    Game game(run.game, [&err, &logFile, verbose = run.verbose](Log::Level level, const std::string& line) {
        if (verbose || level != Log::Level::Info) err << "[" << toString(level) << "] " << line << "\n";
        logFile.write(level, line);
    });
    World& world = game.world();
    if (!world.physics().backend()) world.physics().setBackend(makeBulletPhysics(world));
    std::string error;
    if (!game.openAssets(error)) {
        err << "morphbot: " << error << "\n";
        return 1;
    }
    phaseDone("assets");

    WindowOptions wo;
    wo.vsync = !counted;
    const std::optional<std::filesystem::path> placementFile =
        stateFolder ? std::optional(*stateFolder / "window.json") : std::nullopt;
    if (placementFile && !run.windowSize) {
        std::optional<WindowPlacement> last = loadWindowPlacement(*placementFile, error);
        if (!error.empty()) world.log().warning("window: the last placement is not used: " + error);
        error.clear();
        if (last) {
            wo.x = last->x;
            wo.y = last->y;
            wo.width = last->width;
            wo.height = last->height;
            wo.fullscreen = last->fullscreen;
            wo.fitToDisplay = true;
        }
    }
    if (run.windowSize) {
        wo.width = run.windowSize->width;
        wo.height = run.windowSize->height;
    }
    // The GL driver's own shader cache is settled before the driver loads with the window.
    const DriverCacheChoice driverCache = prepareDriverShaderCache(resolveCacheFolder(processEnv), processEnv);
    world.log().write(driverCache.off ? Log::Level::Warning : Log::Level::Info, driverCache.note);
    std::unique_ptr<Window> window = Window::open(wo, error);
    if (!window) {
        err << "morphbot: cannot open the window: " << error << "\n";
        return 1;
    }
    if (run.verbose) out << "window: " << window->description() << "\n";
    phase("window", window->windowMilliseconds());
    phase("context", window->contextMilliseconds());

    // The graphics quality the settings stored last (the settings panel applies it again when it opens).
    world.graphics().setQualityLevel(static_cast<int>(std::nearbyint(keys::quality.read(world.prefs()))));

    Font font;
    const std::optional<std::filesystem::path> cache = resolveCacheFolder(processEnv);
    if (!font.load(kUiFont, cache.value_or(std::filesystem::path()), error))
        world.log().warning("ui: " + error + "; the user interface draws without text");
    if (!font.cacheNote().empty()) world.log().info("ui: " + font.cacheNote());
    phaseDone("fonts", font.fromCache()                        ? "from the cache"
                       : cache && font.cacheNote().empty() ? "baked into the cache"
                                                           : "baked");

    // Only the shaders that the quality level draws with are built now; the others when first needed.
    auto scene = std::make_unique<SceneRenderer>();
    if (!scene->init(error)) {
        err << "morphbot: the renderer cannot start on " << window->description() << ": " << error << "\n";
        return 1;
    }
    scene->prepare(world.graphics().qualityLevel());
    const double sceneShadersMs = millisecondsSince(phaseStart);
    auto ui = std::make_unique<UiRenderer>();
    if (!ui->init(font, error)) {
        world.log().warning("ui: " + error + "; the user interface is not drawn");
        ui.reset();
    }
    UiPointer pointer;
    PointerBridge bridge(world, *window, pointer);
    const double uiShadersMs = millisecondsSince(phaseStart) - sceneShadersMs;
    // Mouse look: a click in the view captures the pointer, Escape lets it go.
    PointerCapture pointerCapture([](bool on) { return SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0; });
    // Outside addresses open in the desktop's browser.
    SdlDesktop desktop(world.log());
    world.application().setDesktop(&desktop);

    ImGuiGui& gui = world.service<ImGuiGui>();
    if (!gui.init(window->sdlWindow(), window->glContext(), error))
        world.log().warning("gui: " + error + "; the onGUI passes draw nothing");
    const double guiShadersMs = millisecondsSince(phaseStart) - sceneShadersMs - uiShadersMs;
    phaseDone("shaders", "scene " + std::to_string(sceneShadersMs) + " ms (quality " +
                             std::to_string(world.graphics().qualityLevel()) + "), ui " + std::to_string(uiShadersMs) +
                             " ms, gui " + std::to_string(guiShadersMs) + " ms");
    InputSystem& input = world.service<InputSystem>();
    input.openDevices(window->drawableWidth(), window->drawableHeight());  // the game loaded the map
    phaseDone("input");
    if (auto config = userFolder(UserFolder::Config, processEnv))
        addControllerMappings(*config / "gamecontrollerdb.txt", world.log());
    // Sound for play, opened once the first frame is up; a counted run (screenshots, measurements)
    // stays quiet.
    phaseDone("audio", counted ? "none in a counted run" : "the device opens after the first frame");

    // A run for play is recorded: the --record file, and the last minute for F9 and a crash. A
    // replay plays its recording instead, and the game's own input and keyboard focus stay out.
    error.clear();
    std::unique_ptr<RunRecording> recording;
    std::unique_ptr<Replayer> replayer;
    std::unique_ptr<ReplayControls> replayControls;
    if (replaying) {
        replayer = std::make_unique<Replayer>(reader, game);
        if (!replayer->begin(error)) {
            err << "morphbot: can't play the replay \"" << *run.replay << "\": " << error << "\n";
            gui.shutdown();
            return 2;
        }
        replayControls = std::make_unique<ReplayControls>(*replayer);
        replayer->gui().overlay = [&](Gui& real) { drawReplayLine(real, replayControls->statusLine()); };
    } else {
        // The demo's frames come from its autopilot, on a store of its own: not a player's run to keep.
        if (!run.demo) {
            RecordingOptions ro;
            if (run.record) ro.recordFile = *run.record;
            if (!counted) ro.replaysFolder = replaysFolder(processEnv);
            if (logFile.isOpen()) ro.logFile = logFile.path();
            recording = std::make_unique<RunRecording>(game, ro);
        }
        if (!game.loadFirstScene(error)) {
            err << "morphbot: " << error << "\n";
            gui.shutdown();
            return 1;
        }
    }
    phaseDone("scene load");

    // Keyboard and gamepad on the menus and panels (the game's navigation) on the window's pixels; a
    // replay plays the presses it made back instead.
    UiNavigation& navigation = world.service<UiNavigation>();

    float frameStep = 1.0f / 60.0f;
    bool capture = false;
    bool draw = true;  // off for the frames a replay plays without showing them
    Picture picture;
    world.addSystem(SystemPhase::Render, [&](World& w) {
        if (!draw) return;
        int dw = window->drawableWidth(), dh = window->drawableHeight();
        scene->render(w, dw, dh, w.time().deltaTime());
        if (ui) ui->draw(layoutUi(w, static_cast<float>(dw), static_cast<float>(dh)), &pointer, dw, dh, &navigation.focus());
    });
    world.addSystem(SystemPhase::Present, [&](World&) {
        if (!draw) return;
        if (capture) picture = readFramebuffer(window->drawableWidth(), window->drawableHeight());
        // A counted run waits for each frame to be drawn, so that its frame times are the real
        // ones: without a display to pace it the GL would queue frame after frame.
        if (counted) glFinish();
        window->swap();
    });

    // In the background the world stands still and the last picture shows how to go on.
    FocusPause focusPause(!counted);
    auto drawPaused = [&] {
        int dw = window->drawableWidth(), dh = window->drawableHeight();
        scene->render(world, dw, dh, 0.0f);
        if (ui) ui->draw(layoutUi(world, static_cast<float>(dw), static_cast<float>(dh)), nullptr, dw, dh);
        gui.beginPass();
        const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
        if (gui.active()) ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(w, h), IM_COL32(0, 0, 0, 150));
        gui.label(GuiRect{0, 0, w, h * 0.5f}, FocusPause::kTitle, GuiStyle{TextAnchor::LowerCenter, 56, {1, 1, 1, 1}});
        gui.label(GuiRect{0, h * 0.5f + 12.0f, w, 40.0f}, FocusPause::kHint,
                  GuiStyle{TextAnchor::UpperCenter, 24, {1, 1, 1, 1}});
        gui.endPass();
        window->swap();
    };
    // A replay that stands (paused, slow, at its end) shows the last picture with its line.
    auto drawStill = [&] {
        int dw = window->drawableWidth(), dh = window->drawableHeight();
        scene->render(world, dw, dh, 0.0f);
        if (ui) ui->draw(layoutUi(world, static_cast<float>(dw), static_cast<float>(dh)), nullptr, dw, dh);
        gui.beginPass();
        drawReplayLine(gui, replayControls->statusLine());
        gui.endPass();
        window->swap();
    };

    std::vector<double> frameTimes;
    double firstFrameMs = -1.0;
    Clock::time_point frameStart = Clock::now();
    std::int64_t frame = 0;
    Clock::time_point last = Clock::now();
    bool quit = false;
    int status = 0;
    Clock::time_point replayEnded = Clock::now();
    // The demo plays first, each frame at 1/60 s and shown at that pace, until the player presses
    // something (the game is theirs then, on the main menu), the window closes or the frames are up.
    if (run.demo) {
        bool pressed = false;
        Clock::time_point due = Clock::now();
        auto demoFrame = [&](float step) {
            if (run.eachFrame) run.eachFrame(frame, world);
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) quit = true;
                else if (playerPress(e)) pressed = true;
                else if (!window->handleEvent(e) && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    input.setScreenSize(window->drawableWidth(), window->drawableHeight());
            }
            if (quit || pressed) return false;
            const bool lastFrame = (run.frames && frame + 1 >= *run.frames) ||
                                   (run.seconds && world.time().timePrecise() + step >= *run.seconds);
            capture = lastFrame && run.screenshot.has_value();
            navigation.setScreen(static_cast<float>(window->drawableWidth()), static_cast<float>(window->drawableHeight()));
            world.frame(step);
            if (firstFrameMs < 0) {
                firstFrameMs = millisecondsSince(started);
                phaseDone("first frame");
                if (!counted) world.service<AudioSystem>().open();
            } else {
                frameTimes.push_back(millisecondsSince(frameStart));
            }
            frameStart = Clock::now();
            ++frame;
            if (lastFrame || world.application().quitRequested()) {
                quit = true;
                return false;
            }
            // Shown at the pace it plays, whatever the display's own.
            if (!counted) {
                due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(step));
                if (Clock::now() > due + std::chrono::milliseconds(100)) due = Clock::now();
                std::this_thread::sleep_until(due);
            }
            return true;
        };
        Demo demo(game);
        Demo::Plan plan;
        plan.firstLevel = run.demoLevel;
        plan.levelSeconds = kDemoLevelSeconds;
        plan.rounds = 0;
        demo.play(demoFrame, plan);
        demo.handBack();
        last = Clock::now();
    }
    while (!quit) {
        SDL_Event e;
        if (run.eachFrame) run.eachFrame(frame, world);
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            bool wasPaused = focusPause.paused();
            if (focusPause.handleEvent(e)) {
                // The key that brought the game back is no press, but held on it counts (W drives on).
                if (wasPaused && !focusPause.paused() && e.type == SDL_KEYDOWN)
                    input.holdKeyQuietly(static_cast<int>(e.key.keysym.scancode));
                continue;
            }
            if (focusPause.paused() && !wasPaused) world.log().info("window: in the background; the game is paused");
            if (window->handleEvent(e)) continue;
            if (replaying) {
                if (std::optional<ReplayKey> k = replayKey(e)) replayControls->key(*k);
                continue;
            }
            if (recording && e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.scancode == SDL_SCANCODE_F9) {
                recording->keepLastMinute("F9");
                continue;
            }
            gui.handleEvent(e);
            // While the Controls panel waits for a key, a click is the answer, not a press on the panel.
            if (!pointerCapture.captured() && !input.input().listening() && bridge.handle(e)) continue;
            if (pointerCapture.handle(e)) continue;
            input.handleEvent(e);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                input.setScreenSize(window->drawableWidth(), window->drawableHeight());
        }
        if (quit) break;
        if (focusPause.paused()) {
            if (!(SDL_GetWindowFlags(window->sdlWindow()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) drawPaused();
            SDL_WaitEventTimeout(nullptr, 100);  // no busy loop in the background
            last = Clock::now();                 // the time away is not game time
            continue;
        }

        Clock::time_point now = Clock::now();
        float real = std::chrono::duration<float>(now - last).count();
        last = now;
        if (replaying) {
            if (replayControls->ended()) break;
            const int due = replayControls->framesDue(real);
            if (due == 0) {
                // The end shows for a moment, unless the viewer paused to look at it.
                if (replayer->status() != Replayer::Status::Playing && !replayControls->paused() &&
                    std::chrono::duration<double>(now - replayEnded).count() > kReplayEndShown)
                    break;
                drawStill();
                SDL_WaitEventTimeout(nullptr, 10);
                continue;
            }
            const bool hidden = replayControls->fastForward();
            for (int i = 0; i < due && replayer->status() == Replayer::Status::Playing; ++i) {
                draw = !hidden && i == due - 1;
                replayer->step();
            }
            draw = true;
            if (replayer->status() != Replayer::Status::Playing && status == 0) {
                replayEnded = Clock::now();
                status = replayer->status() == Replayer::Status::Mismatch ? 1 : 0;
                (status ? err : out) << "replay \"" << *run.replay << "\": " << replayer->message() << "\n";
            }
            if (firstFrameMs < 0) {
                firstFrameMs = millisecondsSince(started);
                world.service<AudioSystem>().open();
            }
            ++frame;
            continue;
        }
        float step = counted ? frameStep : real;
        bool lastFrame = (run.frames && frame + 1 >= *run.frames) ||
                         (run.seconds && world.time().timePrecise() + step >= *run.seconds);
        capture = lastFrame && run.screenshot.has_value();

        navigation.setScreen(static_cast<float>(window->drawableWidth()), static_cast<float>(window->drawableHeight()));
        // Only where a camera follows the player, and not while the game stands still, a panel or
        // an ad waits for the player, or a finger plays.
        const Input& playerInput = world.service<Input>();
        pointerCapture.allow(world.time().timeScale() > 0.0f && !world.time().held() && !playerInput.blocked() &&
                             !playerInput.touchInUse() && world.findFirst<FollowCamera>() != nullptr);
        world.frame(step);
        if (frame < static_cast<std::int64_t>(run.presses.size()) && !press(game, run.presses[static_cast<std::size_t>(frame)], err)) {
            status = 1;
            break;
        }
        if (firstFrameMs < 0) {
            firstFrameMs = millisecondsSince(started);
            phaseDone("first frame");
            if (!counted) {
                world.service<AudioSystem>().open();
                phaseDone("audio", "the device, after the first frame");
            }
        } else {
            frameTimes.push_back(millisecondsSince(frameStart));  // one whole turn of the loop
        }
        frameStart = Clock::now();
        ++frame;
        if (world.application().quitRequested() || lastFrame) quit = true;
    }

    if (replaying && replayer->status() == Replayer::Status::Playing)
        out << "replay \"" << *run.replay << "\": ended at frame " << replayer->frame() << " of " << replayer->frames()
            << "; the world matched the recording up to there\n";
    if (recording && !recording->finish(error)) {
        err << "morphbot: " << error << "\n";
        status = 1;
    }
    if (run.screenshot && status == 0) {
        if (picture.rgba.empty()) {
            err << "morphbot: no frame was drawn for the screenshot\n";
            status = 1;
        } else if (!writePng(picture, *run.screenshot, error)) {
            err << "morphbot: " << error << "\n";
            status = 1;
        } else {
            out << "screenshot: " << *run.screenshot << " (" << picture.width << "x" << picture.height << ")\n";
        }
    }
    if (run.verbose && !frameTimes.empty()) {
        std::vector<double> sorted = frameTimes;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double t : frameTimes) total += t;
        out << "frames: " << frameTimes.size() << ", frame time median " << sorted[sorted.size() / 2] << " ms, mean "
            << total / static_cast<double>(frameTimes.size()) << " ms, 90% under " << sorted[sorted.size() * 9 / 10]
            << " ms; first frame shown " << firstFrameMs << " ms after start\n";
    }

    world.application().setDesktop(nullptr);
    if (placementFile && !saveWindowPlacement(*placementFile, window->placement(), error))
        world.log().warning("window: the placement is not kept: " + error);

    // GL things go before the context does.
    gui.shutdown();
    ui.reset();
    scene.reset();
    world.unloadAll();
    window.reset();
    return status;
}

}  // namespace mb
