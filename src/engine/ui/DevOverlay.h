#pragma once
// The developer overlay: a small frame-rate readout in the bottom right corner of the screen
// (where it covers neither the level timer nor the play controls), shown and hidden with
// the "overlay" action (F3). Drawn with Dear ImGui by the windowed GUI.

namespace mb {

class World;

// Frames per second over the last half second or so; the readout changes at most twice a second.
class FrameRateMeter {
public:
    static constexpr float kWindow = 0.5f;
    void add(float unscaledStep);
    float fps() const { return fps_; }
    float milliseconds() const { return fps_ > 0.0f ? 1000.0f / fps_ : 0.0f; }

private:
    float elapsed_ = 0.0f;
    int frames_ = 0;
    float fps_ = 0.0f;
};

class DevOverlay {
public:
    explicit DevOverlay(World& world) : world_(world) {}

    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    const FrameRateMeter& meter() const { return meter_; }

    // Counts the frame and follows the toggle; more calls in the same frame change nothing.
    void update();
    // Inside an ImGui frame: the readout, when shown.
    void draw() const;

private:
    World& world_;
    FrameRateMeter meter_;
    bool visible_ = false;
    unsigned long long lastFrame_ = ~0ull;
};

}  // namespace mb
