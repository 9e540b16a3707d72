/*
 * Turns the viewer's keys and the real time that passed into a number of recorded frames to play.
 * key() only changes state; framesDue() then acts on it in a fixed order: ended, fast-forward,
 * paused, and last the scaled clock. The Replayer is only read here, for its position and status.
 */
#include "app/ReplayControls.h"

#include <algorithm>
#include <cstdio>

#include "app/Replayer.h"

namespace mb {

void ReplayControls::key(ReplayKey k) {
    switch (k) {
        case ReplayKey::Pause:
            paused_ = !paused_;
            clock_ = 0.0;
            break;
        // A step asked for while playing is dropped, so it can't fire at the next pause.
        case ReplayKey::Step: step_ = paused_; break;
        case ReplayKey::Faster: speed_ = std::min(speed_ * 2.0, 16.0); break;
        case ReplayKey::Slower: speed_ = std::max(speed_ / 2.0, 0.125); break;
        case ReplayKey::End: ended_ = true; break;
    }
}

bool ReplayControls::fastForward() const { return replayer_.frame() < replayer_.watchFrom(); }

int ReplayControls::framesDue(double realSeconds) {
    if (ended_ || replayer_.status() != Replayer::Status::Playing) return 0;
    if (fastForward()) {
        std::uint64_t left = replayer_.watchFrom() - replayer_.frame();
        // Capped at what is left, so the hidden run stops exactly at watchFrom().
        return static_cast<int>(std::min<std::uint64_t>(left, kMostHiddenAtOnce));
    }
    if (paused_) {
        const bool one = step_;
        step_ = false;
        return one ? 1 : 0;
    }
    // Time short of a whole frame stays in clock_ for the next turn. At x2 with a step of 1/64 s,
    // 1/32 s of real time adds 1/16 s: 4 frames.
    clock_ += realSeconds * speed_;
    const double step = replayer_.lastStep() > 0.0 ? replayer_.lastStep() : 1.0 / 60.0;
    int due = 0;
    while (clock_ >= step && due < kMostFramesAtOnce) {
        clock_ -= step;
        ++due;
    }
    if (due == kMostFramesAtOnce) clock_ = 0.0;  // a machine too slow for the speed: no debt piles up
    return due;
}

std::string ReplayControls::statusLine() const {
    char line[256];
    const char* speed = speed_ >= 1.0 ? "" : "1/";
    // Slow speeds show as a fraction: 0.125 becomes "x1/8".
    const double shown = speed_ >= 1.0 ? speed_ : 1.0 / speed_;
    std::snprintf(line, sizeof line, "Replay %.1f s, frame %llu of %llu, x%s%g%s", replayer_.seconds(),
                  static_cast<unsigned long long>(replayer_.frame()),
                  static_cast<unsigned long long>(replayer_.frames()), speed, shown,
                  fastForward() ? ", to the last minute" : paused_ ? ", paused" : "");
    std::string s = line;
    if (replayer_.status() != Replayer::Status::Playing) return s + ": " + replayer_.message() + " (Escape ends)";
    return s + (paused_ ? ": Space goes on, . one frame, ] faster, [ slower, Escape ends"
                        : ": Space pauses, ] faster, [ slower, Escape ends");
}

}  // namespace mb
