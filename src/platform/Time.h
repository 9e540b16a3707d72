#pragma once
// Game time: the frame step, scaled and unscaled time, the time scale and the physics step.

#include <cstdint>

namespace mb {

class Log;

class Time {
public:
    static constexpr float kFixedStep = 0.02f;  // seconds of scaled time per physics step

    // The frame's scaled step (inside fixedUpdate: the physics step).
    float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedStep; }
    // Seconds since the world started, scaled and unscaled.
    float time() const { return static_cast<float>(time_); }
    double timePrecise() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float timeScale() const { return timeScale_; }
    // Taken within 0 to kMaxTimeScale; a value outside (or not a number) is clamped with a log line.
    void setTimeScale(float s);
    // Held, game time stands still whatever the time scale (an interstitial ad on the screen): the
    // frames' scaled step is 0, so physics steps, delayed calls, routines and tweens wait. The time
    // scale the game set is kept and reads as set.
    void setHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // The longest frame step that is taken whole; a longer pause (a debugger, a hitch) is cut to it.
    static constexpr float kMaxFrameStep = 1.0f / 3.0f;
    // The fastest the game may run: a higher scale would only make frames stall.
    static constexpr float kMaxTimeScale = 100.0f;
    // The most physics steps one frame runs (2.4 s of scaled time); what the accumulator holds
    // beyond that is dropped, so that no time scale or hitch can stall a frame.
    static constexpr int kMaxStepsPerFrame = 120;

    // The clocks and counters as they stand between frames, so that a replay that starts at a
    // scene load in the middle of a run goes on with the same times.
    struct State {
        double time = 0.0, unscaledTime = 0.0, accumulator = 0.0;
        float timeScale = 1.0f;
        std::uint64_t frameCount = 0, fixedStepCount = 0;
        bool held = false;
        bool operator==(const State&) const = default;
    };
    State state() const {
        return {time_, unscaledTime_, accumulator_, timeScale_, frameCount_, fixedStepCount_, held_};
    }
    void restore(const State& s) {
        time_ = s.time;
        unscaledTime_ = s.unscaledTime;
        accumulator_ = s.accumulator;
        timeScale_ = s.timeScale;
        frameCount_ = s.frameCount;
        fixedStepCount_ = s.fixedStepCount;
        held_ = s.held;
    }

private:
    friend class World;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double accumulator_ = 0.0;
    float timeScale_ = 1.0f;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    bool held_ = false;
    bool droppedSteps_ = false;  // the step guard has logged already
    Log* log_ = nullptr;
};

}  // namespace mb
