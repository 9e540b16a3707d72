#pragma once
// The viewer's keys of a replay in a window: Space pauses and goes on, "." plays one frame while
// paused, "]" and "[" play faster and slower (1/8 to 16 times), Escape ends. It tells the window's
// loop how many recorded frames are due for the time that passed, and the line to show.
//
// Before the replay's own part (a last-minute file starts at the scene load before its last
// minute), the frames play as fast as they can without being drawn.

#include <cstdint>
#include <string>

namespace mb {

class Replayer;

enum class ReplayKey { Pause, Step, Faster, Slower, End };

class ReplayControls {
public:
    static constexpr int kMostFramesAtOnce = 240;     // drawn: the rest waits for the next turn
    static constexpr int kMostHiddenAtOnce = 2000;    // fast-forwarding without drawing

    explicit ReplayControls(const Replayer& replayer) : replayer_(replayer) {}

    void key(ReplayKey k);
    // The recorded frames to play for `realSeconds` of the clock that passed.
    int framesDue(double realSeconds);
    // Whether the frames now are before the part to watch (played without drawing).
    bool fastForward() const;
    bool paused() const { return paused_; }
    bool ended() const { return ended_; }
    double speed() const { return speed_; }

    // "Replay 12.3 s, frame 740 of 3600, x2, paused: Space goes on, . one frame, ] faster, [ slower,
    // Escape ends"
    std::string statusLine() const;

private:
    const Replayer& replayer_;
    bool paused_ = false;
    bool step_ = false;
    bool ended_ = false;
    double speed_ = 1.0;
    double clock_ = 0.0;  // real time owed to the replay, scaled by the speed
};

}  // namespace mb
