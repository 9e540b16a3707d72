#pragma once
// The demo (attract mode): levels 1 to the level count played one after another by the autopilot,
// each from the main menu as a player starts it, by its script `demo/levelNN.txt` in the asset
// folder (the scenario language: player inputs and button presses only, see docs/demo.md).
//
// The demo plays on a store of its own, in memory: each level starts on a fresh one that holds
// only the player's sound and graphics settings, read from the player's store, which is never
// written. Each level starts as a fresh run of the game does (its run-wide values, the random
// numbers), with the ads off. A level without a script, or whose script can't be read, is skipped
// with a log line; a script that stops (the autopilot could not go on) is logged and the next
// level follows.
//
// The one who runs the demo gives it its frames: a window draws each and watches for the player's
// presses, and stops the demo at the first one; handBack() then gives the game back to the player
// on the main menu, with the player's store.
//
//   Demo demo(game);
//   demo.play([&](float step) { world.frame(step); return !pressed; }, {1, 20.0f, 0});
//   demo.handBack();

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Preferences.h"

namespace mb {

class Game;

class Demo {
public:
    // One frame of `step` seconds, run (and shown) by the caller; false: the demo stops now.
    using Frame = std::function<bool(float step)>;

    explicit Demo(Game& game);
    ~Demo();  // hands back when still playing
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    // How the levels are played: from `firstLevel` (the first round; later rounds from 1), each
    // for at most `levelSeconds` of its script's time (0: to its end; an attract mode shows a
    // little of each), `rounds` rounds (0: round after round).
    struct Plan {
        int firstLevel = 1;
        float levelSeconds = 0.0f;
        int rounds = 1;
    };
    // Plays the plan. True when its rounds are done, false when a frame stopped the demo.
    bool play(const Frame& frame, const Plan& plan);
    // The player's store again, the ads as they were and the main menu (loaded at the end of the
    // next frame), as when the game starts. Nothing happens when the demo already handed back.
    void handBack();

    // The demo's own store (the player's is never written).
    Preferences& store() { return store_; }

    int levelsPlayed() const { return played_; }    // scripts run to their end (or their time)
    int levelsSkipped() const { return skipped_; }  // no script, or one that can't be read
    int levelsStopped() const { return stopped_; }  // scripts stopped by an error
    std::int64_t frames() const { return frames_; }

    // The script of level `level` (1-based) in the asset folder: demo/level07.txt.
    static std::string scriptName(int level);

private:
    // Plays one level; false when a frame stopped the demo.
    bool playLevel(int level, const Frame& frame, float seconds);
    void freshStore();

    Game& game_;
    MemoryPreferences store_;
    bool playing_ = true;
    bool adsWere_ = true;
    int played_ = 0, skipped_ = 0, stopped_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace mb
