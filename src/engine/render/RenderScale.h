#pragma once
// The "auto" render scale: the share of the window's width and height that the 3D view is drawn at
// (the UI always has the full size), chosen from the frame times so that the game holds 60 frames a
// second. A software GL's time goes at most with the number of pixels: where frames run late (two
// half seconds in a row, or one far off) the scale drops at once to where the pixels would fit the
// time, and it rises a step wherever the next step's pixels would still fit. At a display's pace
// (vsync) frames run neither early nor late: after a few seconds at a scale it tries the next step
// up, and where that runs late it goes back and waits twice as long before it tries again.

#include <array>
#include <cstddef>

namespace mb {

class AutoRenderScale {
public:
    static constexpr float kMin = 0.5f, kMax = 1.0f, kStep = 0.05f;
    static constexpr double kTargetMs = 1000.0 / 60.0;
    static constexpr std::size_t kWindow = 30;        // frames judged together (their median)
    static constexpr int kFirstProbeFrames = 240;     // at a steady scale, frames before trying a step up
    static constexpr int kLongestProbeFrames = 3840;

    float scale() const { return scale_; }
    // The time of one frame, start to start. Frames longer than a quarter of a second (a scene
    // load, the game in the background) say nothing about drawing and are left out.
    void addFrame(double ms);

private:
    void judge(double medianMs);

    float scale_ = kMax;
    std::array<double, kWindow> window_{};
    std::size_t count_ = 0;
    int steadyFrames_ = 0;
    int probeFrames_ = kFirstProbeFrames;
    bool probing_ = false;  // the last step up was a try at a display's pace
    bool lastLate_ = false;  // the window before ran late
};

}  // namespace mb
